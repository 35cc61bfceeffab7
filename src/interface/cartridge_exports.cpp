// Genuine cartridge query: resolves the printer, runs the cartridge check behind its wait window
// and hands back a summary and one record per cartridge slot.
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>

#include "cartridge/tavor_wait_dlg.h"
#include "config/install_data_module.h"
#include "config/model_data_file.h"
#include "config/printer_handle.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "interface/exports.h"
#include "interface/fill_printer_information.h"
#include "interface/module_state.h"
#include "interface/monitoring.h"

namespace {
// The detail block is a 12-byte header and four records of 8 bytes: 12 + 4 * 8 = 44.
constexpr DWORD kDetailSize = 44;
constexpr DWORD kRecordOffset = 12;

// The install-data module's redirection lives only for the call.
class ScopedInstallData {
  public:
    int Bind(const std::wstring& printer) {
        m_nResult =
            CInstallDataModule::Instance().Bind(CInstallDataModule::kByPrinterName, printer);
        return m_nResult;
    }
    ~ScopedInstallData() {
        // Only a positive Bind result is undone; zero or a negative one leaves the module as it
        // is.
        if (m_nResult > 0) CInstallDataModule::Instance().Unbind();
    }

  private:
    int m_nResult = 0;
};

// The resource and bitmap modules of the printer serve as the library's modules during the
// call; the previous ones come back at its end, so no freed module stays current.
class ScopedResourceModules {
  public:
    // Call once per object: a second call would free the modules in use and then save them as the
    // previous ones.
    bool Load(const std::wstring& resource, const std::wstring& bitmap) {
        // Loaded for their resources only; no code of these modules runs.
        const DWORD flags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
        m_hRes.reset(LoadLibraryExW(resource.c_str(), nullptr, flags));
        // The check draws no bitmaps: a bitmap module that does not load is no reason to
        // refuse it (the sample package ships none).
        m_hBmp.reset(LoadLibraryExW(bitmap.c_str(), nullptr, flags));
        if (!m_hRes) return false;
        LibraryGlobals& g = Globals();
        m_hPrevRes = g.hResInstance;
        m_hPrevBmp = g.hBitmapModule;
        g.hResInstance = m_hRes.get();
        // Without a bitmap module the one already current stays in place.
        if (m_hBmp) g.hBitmapModule = m_hBmp.get();
        m_bSwapped = true;
        return true;
    }
    ~ScopedResourceModules() {
        // This body runs before the members free their modules, so the globals stop pointing at
        // them first.
        if (!m_bSwapped) return;
        Globals().hResInstance = m_hPrevRes;
        Globals().hBitmapModule = m_hPrevBmp;
    }
    HMODULE Resource() const { return m_hRes.get(); }

  private:
    UniqueModule m_hRes;
    UniqueModule m_hBmp;
    HINSTANCE m_hPrevRes = nullptr;
    HMODULE m_hPrevBmp = nullptr;
    bool m_bSwapped = false;
};

// Empty when the data file names no help file or the install folder is unknown.
std::wstring HelpFilePath(const CBaseInfo& info) {
    const std::wstring file =
        CModelDataFile(info.DatFileName(), info.ModelID()).ReadString(datkeys::kHelpFile);
    if (file.empty() || info.InstallPath().empty()) return {};
    std::wstring path = info.InstallPath();
    if (path.back() != L'\\') path += L'\\';
    return path + file;
}
}  // namespace

// The shared body of the narrow and wide exports, which differ only in how they obtain the printer
// name.
class CCheckGenuineCartridge {
  public:
    static int ProcMain(const std::wstring& printer, void* lpSummary, void* lpDetail,
                        DWORD* lpdwDetailSize, int dialogFlag);
};

int CCheckGenuineCartridge::ProcMain(const std::wstring& printer, void* lpSummary, void* lpDetail,
                                     DWORD* lpdwDetailSize, int dialogFlag) {
    TraceScope trace(L"CCheckGenuineCartridge::ProcMain");
    trace.Write(L"lpFriendlyName = %ls\n", printer.c_str());
    if (printer.empty()) {
        trace.Write(L"Error lpFriendlyName\n");
        return -50;
    }
    if (lpdwDetailSize == nullptr) {
        trace.Write(L"Error lpDetailSize\n");
        return -51;
    }
    ScopedInstallData installData;
    if (installData.Bind(printer) < 0) return -1;
    // A null buffer counts as too small, so a caller can pass nulls to learn the needed size. The
    // printer must bind first, or the answer is -1 and the size is not written.
    if (*lpdwDetailSize < kDetailSize || lpSummary == nullptr || lpDetail == nullptr) {
        trace.Write(L"Error CSIC_ERR_BUFFSIZE\n");
        *lpdwDetailSize = kDetailSize;
        return -62;
    }

    std::wstring driver, port;
    if (UniquePrinter handle = OpenPrinterForUse(printer)) {
        const std::vector<BYTE> data = GetPrinterInfo2(handle.get());
        if (!data.empty()) {
            const auto* info2 = reinterpret_cast<const PRINTER_INFO_2W*>(data.data());
            // The names in info2 point into data, which ends with this block, so they are copied
            // out. If the printer cannot be opened both stay empty and the result is -52.
            if (info2->pDriverName != nullptr) driver = info2->pDriverName;
            if (info2->pPortName != nullptr) port = info2->pPortName;
        }
    }
    trace.Write(L"Driver = %ls, Port = %ls\n", driver.c_str(), port.c_str());
    if (driver.empty()) return -52;
    if (port.empty()) return -53;
    const std::wstring driverKey = regnames::kDriverKeyPrefix + driver;
    Globals().strCommonKey = driverKey;
    const std::wstring model = GetPrivateRegString(printer, driver, driverKey, regnames::kModelID);
    trace.Write(L"ModelID = %ls\n", model.c_str());
    if (model.empty()) return -54;

    FillPrinterInformation(printer.c_str(), driver.c_str(), port.c_str(), model.c_str());
    const CBaseInfo& info = Globals().BaseInfo;
    // Both modules must have a name here, although Load() later accepts a bitmap module that does
    // not load.
    if (info.ResourceName().empty() || info.BmpResName().empty()) return -55;
    const int check = CheckModelID(printer, model);
    if (check < 0) return check;

    // Declared before the wait window so that it is destroyed after it: the window never outlives
    // the modules it uses.
    ScopedResourceModules modules;
    if (!modules.Load(info.ResourceName(), info.BmpResName())) return -55;

    CsicWaitContext context;
    context.hResModule = modules.Resource();
    context.strDatFile = info.DatFileName();
    context.strHelpFile = HelpFilePath(info);
    context.nGeoId = GetNationCode();
    CTavorWaitDlg wait(context);
    const int result = wait.DoModal(printer, dialogFlag);
    // The dialog's result is passed on unchanged, and neither output buffer has been written.
    if (result != 0) {
        trace.Write(L"Error TavorCSICcheck Result = %d\n", result);
        return result;
    }

    const CsicGenuineSummary& summary = wait.Summary();
    // The summary takes 8 bytes and carries no size argument; the caller must provide that room.
    const int32_t words[2] = {summary.nLogoError, summary.nAnswer};
    std::memcpy(lpSummary, words, sizeof(words));
    auto* detail = static_cast<BYTE*>(lpDetail);
    std::memset(detail, 0, kDetailSize);
    const uint32_t count = 4;
    // The header stores a pointer into the caller's own buffer, so a copy of the block made
    // elsewhere still points at the original records.
    const BYTE* records = detail + kRecordOffset;
    std::memcpy(detail, &count, sizeof(count));
    // Offset 4 is not aligned for a 64-bit pointer, hence memcpy. A 32-bit pointer fills only
    // bytes 4 to 7, and bytes 8 to 11 stay zero.
    std::memcpy(detail + 4, &records, sizeof(records));
    for (int i = 0; i < 4; ++i) {
        const CsicGenuineRecord& r = wait.Records()[i];
        // For i = 2 the record starts at 12 + 16 = 28: m1 at 28, m2 at 29, two zero bytes, then
        // the logo error from 32.
        BYTE* out = detail + kRecordOffset + 8 * i;
        out[0] = r.m1;
        out[1] = r.m2;
        std::memcpy(out + 4, &r.nLogoError, sizeof(r.nLogoError));
        trace.Write(L"Result idx : %d, m1 = %#x, m2 = %#x, LogoError = %ls\n", i, r.m1, r.m2,
                    r.nLogoError ? L"TRUE" : L"FALSE");
    }
    return 0;
}

int PrCheckGenuineCartridgeA(LPCSTR lpszFriendlyName, void* lpSummary, void* lpDetail,
                             DWORD* lpdwDetailSize) {
    TraceScope trace(L"PrCheckGenuineCartridgeA()");
    std::wstring name;
    if (lpszFriendlyName != nullptr && *lpszFriendlyName != '\0') {
        const int n = MultiByteToWideChar(CP_ACP, 0, lpszFriendlyName, -1, nullptr, 0);
        // The count includes the terminator, so 1 means no text and 0 a failed conversion. Either
        // leaves the name empty, which ProcMain answers with -50.
        if (n > 1) {
            // Room for the terminator is made first and cut off afterwards: "abc" gives n = 4 and
            // a final length of 3.
            name.resize(static_cast<size_t>(n));
            MultiByteToWideChar(CP_ACP, 0, lpszFriendlyName, -1, name.data(), n);
            name.resize(static_cast<size_t>(n - 1));
        }
    }
    const int result =
        CCheckGenuineCartridge::ProcMain(name, lpSummary, lpDetail, lpdwDetailSize, 1);
    trace.Write(L"Result : %d\n", result);
    trace.Write(L"End PrCheckGenuineCartridgeA\n");
    return result;
}

int PrCheckGenuineCartridgeW(LPCWSTR lpszFriendlyName, void* lpSummary, void* lpDetail,
                             DWORD* lpdwDetailSize) {
    TraceScope trace(L"PrCheckGenuineCartridgeW()");
    // A null name becomes an empty one, since a wstring cannot be built from null; ProcMain then
    // returns -50.
    const std::wstring name = lpszFriendlyName != nullptr ? lpszFriendlyName : L"";
    const int result =
        CCheckGenuineCartridge::ProcMain(name, lpSummary, lpDetail, lpdwDetailSize, 1);
    trace.Write(L"Result : %d\n", result);
    trace.Write(L"End PrCheckGenuineCartridgeW\n");
    return result;
}
