// Export frame. Each export opens its trace scope; those whose behaviour is not built yet
// answer with their refusal code so that hosts see a clean "no".
#include "interface/exports.h"

#include "config/trace_scope.h"
#include "interface/module_state.h"

namespace {
// Every export that receives a printer's names resolves them first.
int FillPrinterInformation(LPCWSTR printer, LPCWSTR driver, LPCWSTR port, LPCWSTR model,
                           LPCWSTR datFile = nullptr, LPCWSTR resource = nullptr) {
    // The seventh argument is null on this path, and exports that only know the four names leave
    // datFile and resource at their null defaults.
    return Globals().BaseInfo.SetPrinterInformation(printer, driver, port, model, datFile, resource,
                                                    nullptr);
}
}  // namespace

// The result of resolving the names is dropped here: the host gets 1 whether or not they resolved.
// The call matters only for what it does to the shared BaseInfo.
int PrStartPreference(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      LPCWSTR DatFileName, LPCWSTR ResourceName) {
    TraceScope trace(L"PrStartPreference()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID, DatFileName, ResourceName);
    return 1;  // the preferences dialog is not built yet
}

// The view type, view data and data size are unnamed because nothing here reads them. As in
// PrStartPreference, the names are still resolved and a failure to resolve them does not change
// the answer.
int PrStartView(int, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                LPCWSTR DatFileName, LPCWSTR ResourceName, void*, DWORD) {
    TraceScope trace(L"PrStartView()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID, DatFileName, ResourceName);
    return 1;  // the status window is not built yet
}

// Answers 0, not the 1 that most neighbouring dialog exports use, so the codes cannot be swapped
// for one shared value.
int PrDocumentProperties(LPCWSTR) {
    TraceScope trace(L"PrDocumentProperties()");
    return 0;
}

int PrIconInstall(LPCWSTR, LPCWSTR, LPCWSTR) {
    TraceScope trace(L"PrIconInstall()");
    return 1;
}

int PrDisplaySpoolJob(LPCWSTR, HWND) {
    TraceScope trace(L"PrDisplaySpoolJob()");
    return -1;
}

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

int PrBuyInkMsgDlg(HINSTANCE, LPCWSTR) {
    TraceScope trace(L"PrBuyInkMsgDlg()");
    return 1;  // no question asked
}

int PrKvPromoMsgDlg(HINSTANCE, LPCWSTR) {
    TraceScope trace(L"PrKvPromoMsgDlg()");
    return 2;  // offer not accepted
}

// Gives -1 when the names cannot be resolved and 1 when they can. Neither the size nor the address
// buffer is written, so a host must look at the return value before it reads them.
int PrGetGoKorvaUrl(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID, int,
                    LPCWSTR, int*, LPWSTR) {
    TraceScope trace(L"PrGetGoKorvaUrl");
    if (FillPrinterInformation(PrinterName, DriverName, PortName, ModelID) < 0) return -1;
    return 1;  // no address source is built yet
}

int PrEntryIconDlg(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID) {
    TraceScope trace(L"PrEntryIconDlg()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID);
    return -1;  // the entry-icon dialog is not built yet
}

// The arguments are tested in a fixed order: an unusable name gives -50 even when lppStatus is
// null as well, and -51 is reached only with a non-empty name. *lppStatus is not written on any
// path, so the host has no buffer to release afterwards.
int PrGetPrinterStatus(LPCSTR lpszPrinterName, BYTE** lppStatus) {
    TraceScope trace(L"PrGetPrinterStatus()");
    if (lpszPrinterName == nullptr || lpszPrinterName[0] == '\0') return -50;
    if (lppStatus == nullptr) return -51;
    return -53;  // no communication library yet
}

// The wide-character twin of PrGetPrinterStatus, with the same codes in the same order. The
// unnamed last pointer is neither checked nor written.
int PrGetPrinterStatus2(LPCWSTR lpszPrinterName, BYTE** lppStatus, BYTE*) {
    TraceScope trace(L"PrGetPrinterStatus2()");
    if (lpszPrinterName == nullptr || lpszPrinterName[0] == L'\0') return -50;
    if (lppStatus == nullptr) return -51;
    return -53;
}

void PrReleasePrinterStatus(BYTE* lpStatus) {
    TraceScope trace(L"PrReleasePrinterStatus()");
    if (lpStatus == nullptr) return;
    // GlobalFree returns null on success and the handle itself on failure, so a non-null result is
    // the error case. The failure is only traced, as the function has no return value to report it
    // with.
    if (GlobalFree(lpStatus) != nullptr) trace.Write(L"Error : Buffer Free\n");
}

// The narrow and wide variants both answer -63 and leave the summary, the detail and the size
// untouched.
int PrCheckGenuineCartridgeA(LPCSTR, void*, void*, DWORD*) {
    TraceScope trace(L"PrCheckGenuineCartridgeA()");
    return -63;
}

int PrCheckGenuineCartridgeW(LPCWSTR, void*, void*, DWORD*) {
    TraceScope trace(L"PrCheckGenuineCartridgeW()");
    return -63;
}

// This query and the ones after it answer -60 without looking at their arguments. The output
// values keep whatever the caller put there, so they mean nothing after this code.
int PrGetVroSpec(LPCWSTR, DWORD, DWORD*, BYTE*, DWORD*) {
    TraceScope trace(L"PrGetVroSpec()");
    return -60;
}

int PrGetStaticInkInfo(LPCWSTR, DWORD, DWORD*, BYTE*, DWORD*) {
    TraceScope trace(L"PrGetStaticInkInfo()");
    return -60;
}

int PrGetInkStatus(LPCWSTR, DWORD, DWORD*, BYTE*, DWORD*) {
    TraceScope trace(L"PrGetInkStatus()");
    return -60;
}

int PrGetInkStatusEx(LPCWSTR, DWORD, DWORD*, BYTE*, DWORD*) {
    TraceScope trace(L"PrGetInkStatusEx()");
    return -60;
}

int PrGetVroMonitorTimer(LPCWSTR, int*, int*) {
    TraceScope trace(L"PrGetVroMonitorTimer()");
    return -60;
}

int PrGetInkName(LPCWSTR, DWORD, LPWSTR, DWORD*) {
    TraceScope trace(L"PrGetInkName()");
    return -60;
}
