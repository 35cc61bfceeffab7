// Ordering exports: purchase question, promotions, web links and the tray-side pop-ups.
#include "interface/exports.h"

#include <memory>
#include <optional>

#include "config/driver_files.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "interface/export_guard.h"
#include "interface/fill_printer_information.h"
#include "interface/module_state.h"
#include "ordering/brusal_popup.h"
#include "ordering/ink_status_reader.h"
#include "ordering/package_popup.h"
#include "ordering/promotion.h"
#include "ordering/purchase_question.h"
#include "ordering/web_links.h"

namespace {

// The tray-side pop-ups answer 1 whatever happened: the trace tells what was done.
constexpr int kTrayResult = 1;

bool HasText(LPCWSTR text) {
    return text != nullptr && text[0] != L'\0';
}

const wchar_t* Shown(LPCWSTR text) {
    return text != nullptr ? text : L"(null)";
}

// The printer's resource module for the time of one call; it also serves the strings that the
// library loads without naming a module (the smart kind's cartridge texts).
class ScopedPrinterResources {
  public:
    explicit ScopedPrinterResources(const std::wstring& path) : m_hSaved(Globals().hResInstance) {
        if (!path.empty()) m_module.reset(LoadLibraryW(path.c_str()));
        if (m_module) Globals().hResInstance = m_module.get();
    }
    ~ScopedPrinterResources() { Globals().hResInstance = m_hSaved; }
    ScopedPrinterResources(const ScopedPrinterResources&) = delete;
    ScopedPrinterResources& operator=(const ScopedPrinterResources&) = delete;
    HMODULE Get() const { return m_module.get(); }

  private:
    UniqueModule m_module;
    HINSTANCE m_hSaved;
};

// An installed printer of that driver, filled into the printer information record. Nothing
// for a printer the spooler does not know (no per-user key is made for it) or one of another
// driver.
std::optional<InkOrderPrinter> ResolveTrayPrinter(const std::wstring& printer,
                                                  const std::wstring& driver,
                                                  const std::wstring& port,
                                                  const std::wstring& model, TraceScope& trace) {
    const std::wstring installed = GetPrinterDriverName(printer);
    if (installed.empty()) {
        trace.Write(L"printer not found : %ls\n", printer.c_str());
        return std::nullopt;
    }
    if (!SameDriverName(installed, driver)) {
        trace.Write(L"printer of another driver : %ls\n", installed.c_str());
        return std::nullopt;
    }
    if (FillPrinterInformation(printer.c_str(), driver.c_str(), port.c_str(), model.c_str()) < 0) {
        trace.Write(L"SetPrinterInformation failed\n");
        return std::nullopt;
    }
    const CBaseInfo& base = Globals().BaseInfo;
    if (base.CurrentUserKey().empty()) {
        trace.Write(L"no per-user key\n");
        return std::nullopt;
    }
    InkOrderPrinter p;
    p.strPrinterName = base.PrinterName();
    p.strDriverName = base.DriverName();
    p.strPortName = base.PortName();
    p.strModelID = base.ModelID();
    p.strCurrentUserKey = base.CurrentUserKey();
    return p;
}

// The same for the four names of an export, none of which may be missing.
std::optional<InkOrderPrinter> ResolveNamedTrayPrinter(LPCWSTR PrinterName, LPCWSTR DriverName,
                                                       LPCWSTR PortName, LPCWSTR ModelID,
                                                       TraceScope& trace) {
    if (!HasText(PrinterName) || !HasText(DriverName) || !HasText(PortName) || !HasText(ModelID)) {
        trace.Write(L"parameter error\n");
        return std::nullopt;
    }
    return ResolveTrayPrinter(PrinterName, DriverName, PortName, ModelID, trace);
}

int TrayOrderPopUp(const wchar_t* name, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                   LPCWSTR ModelID, const void* record, CInkOrder::RequestedKind kind) {
    TraceScope trace(name);
    trace.Write(
        L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls, record : %d\n",
        Shown(PrinterName), Shown(DriverName), Shown(PortName), Shown(ModelID),
        record != nullptr ? 1 : 0);
    std::optional<InkOrderPrinter> printer =
        ResolveNamedTrayPrinter(PrinterName, DriverName, PortName, ModelID, trace);
    if (!printer) return kTrayResult;
    ScopedPrinterResources resources(Globals().BaseInfo.ResourceName());
    printer->hResModule = resources.Get();
    BrusalPopUp(*printer, static_cast<const TrayInkRecord*>(record), kind);
    return kTrayResult;
}

int BrusSameDrvsExport(LPCWSTR DriverName, LPCWSTR lpszArg2, LPCWSTR lpszArg3) {
    TraceScope trace(L"PrBrusSameDrvs()");
    trace.Write(L"DriverName : %ls, Arg2 : %ls, Arg3 : %ls\n", Shown(DriverName), Shown(lpszArg2),
                Shown(lpszArg3));
    if (!HasText(DriverName)) {
        trace.Write(L"parameter error\n");
        return kTrayResult;
    }
    // Printers of one driver share its resource module: it is loaded once, with the first.
    std::optional<ScopedPrinterResources> resources;
    BrusSameDrvs(DriverName, [&](const std::wstring& printer, const std::wstring& driver,
                                 const std::wstring& port, const std::wstring& model) {
        std::optional<InkOrderPrinter> p = ResolveTrayPrinter(printer, driver, port, model, trace);
        if (!p) return p;
        if (!resources) resources.emplace(Globals().BaseInfo.ResourceName());
        p->hResModule = resources->Get();
        return p;
    });
    return kTrayResult;
}

int PackagePopUpExport(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                       LPCWSTR Title, LPCWSTR Text) {
    TraceScope trace(L"PrPackagePopUp()");
    trace.Write(L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls\n",
                Shown(PrinterName), Shown(DriverName), Shown(PortName), Shown(ModelID));
    std::optional<InkOrderPrinter> printer =
        ResolveNamedTrayPrinter(PrinterName, DriverName, PortName, ModelID, trace);
    if (!printer) return kTrayResult;
    ScopedPrinterResources resources(Globals().BaseInfo.ResourceName());
    if (resources.Get() == nullptr) {
        trace.Write(L"no resource module\n");
        return kTrayResult;
    }
    printer->hResModule = resources.Get();
    int started = 0;
    const INT_PTR answer = PackagePopUp(*printer, resources.Get(), Title != nullptr ? Title : L"",
                                        Text != nullptr ? Text : L"", &started);
    trace.Write(L"answer = %d, started = %d\n", static_cast<int>(answer), started);
    return kTrayResult;
}

}  // namespace

int PrBrusalPopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                  void* lpRecord32) {
    return GuardExport(L"PrBrusalPopUp()", kTrayResult, [&] {
        return TrayOrderPopUp(L"PrBrusalPopUp()", PrinterName, DriverName, PortName, ModelID,
                              lpRecord32, CInkOrder::RequestedKind::Plain);
    });
}

int PrSmrtBrusalPopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      void* lpInkInfo) {
    return GuardExport(L"PrSmrtBrusalPopUp()", kTrayResult, [&] {
        return TrayOrderPopUp(L"PrSmrtBrusalPopUp()", PrinterName, DriverName, PortName, ModelID,
                              lpInkInfo, CInkOrder::RequestedKind::Smart);
    });
}

int PrBrusSameDrvs(LPCWSTR DriverName, LPCWSTR lpszArg2, LPCWSTR lpszArg3) {
    return GuardExport(L"PrBrusSameDrvs()", kTrayResult,
                       [&] { return BrusSameDrvsExport(DriverName, lpszArg2, lpszArg3); });
}

int PrPackagePopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                   LPCWSTR Title, LPCWSTR Text) {
    return GuardExport(L"PrPackagePopUp()", kTrayResult, [&] {
        return PackagePopUpExport(PrinterName, DriverName, PortName, ModelID, Title, Text);
    });
}

int PrBuyInkMsgDlg(HINSTANCE hInst, LPCWSTR lpszPrinterName) {
    return BuyInkMsgDlg(hInst, lpszPrinterName, Globals().BaseInfo.DatFileName());
}

int PrKvPromoMsgDlg(HINSTANCE hInst, LPCWSTR lpszPrinterName) {
    return KvPromoMsgDlg(hInst, lpszPrinterName);
}

int PrGetGoKorvaUrl(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                    int iCategory, LPCWSTR lpszAddParam, int* lpnSize, LPWSTR lpszUrl) {
    TraceScope trace(L"PrGetGoKorvaUrl");
    if (FillPrinterInformation(PrinterName, DriverName, PortName, ModelID) < 0) return -1;
    const CBaseInfo& base = Globals().BaseInfo;
    WebLinkPrinter printer;
    printer.strPrinterName = base.PrinterName();
    printer.strDriverName = base.DriverName();
    printer.strModelID = base.ModelID();
    printer.strDatFileName = base.DatFileName();
    // The purchase address is built from the printer's own resource module, which is also the
    // source of the ink status link's strings for the time of the call.
    ScopedPrinterResources resources((iCategory & 0xFF) == kLinkInkPurchase ? base.ResourceName()
                                                                            : std::wstring());
    printer.hResModule = resources.Get();
    std::unique_ptr<IInkStatusReader> reader = CreateInkStatusReader();
    printer.pStatusReader = reader.get();
    return GetGoKorvaUrl(printer, iCategory, lpszAddParam != nullptr ? lpszAddParam : L"", lpnSize,
                         lpszUrl);
}
