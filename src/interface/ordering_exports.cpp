// Ordering exports: purchase question, promotions, web links and the tray-side pop-ups.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include "interface/exports.h"

#include <memory>

#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "interface/fill_printer_information.h"
#include "interface/module_state.h"
#include "ordering/ink_status_reader.h"
#include "ordering/promotion.h"
#include "ordering/purchase_question.h"
#include "ordering/web_links.h"

int PrBrusalPopUp(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, void*) {
    TraceScope trace(L"PrBrusalPopUp()");
    return 1;
}

int PrSmrtBrusalPopUp(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, void*) {
    TraceScope trace(L"PrSmrtBrusalPopUp()");
    return 1;
}

int PrBrusSameDrvs(LPCWSTR, LPCWSTR, LPCWSTR) {
    TraceScope trace(L"PrBrusSameDrvs()");
    return 1;
}

int PrPackagePopUp(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) {
    TraceScope trace(L"PrPackagePopUp()");
    return 1;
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
    LibraryGlobals& globals = Globals();
    const CBaseInfo& base = globals.BaseInfo;
    WebLinkPrinter printer;
    printer.strPrinterName = base.PrinterName();
    printer.strDriverName = base.DriverName();
    printer.strModelID = base.ModelID();
    printer.strDatFileName = base.DatFileName();
    // The purchase address is built from the printer's own resource module, which is also the
    // source of the ink status link's strings for the time of the call.
    UniqueModule resModule;
    HINSTANCE savedInstance = globals.hResInstance;
    if ((iCategory & 0xFF) == kLinkInkPurchase && !base.ResourceName().empty()) {
        resModule.reset(LoadLibraryW(base.ResourceName().c_str()));
        if (resModule) globals.hResInstance = resModule.get();
    }
    printer.hResModule = resModule.get();
    std::unique_ptr<IInkStatusReader> reader = CreateInkStatusReader();
    printer.pStatusReader = reader.get();
    const int result = GetGoKorvaUrl(
        printer, iCategory, lpszAddParam != nullptr ? lpszAddParam : L"", lpnSize, lpszUrl);
    globals.hResInstance = savedInstance;
    return result;
}
