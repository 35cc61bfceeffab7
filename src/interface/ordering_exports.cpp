// Ordering exports: purchase question, promotions, web links and the tray-side pop-ups.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include "interface/exports.h"

#include "config/trace_scope.h"
#include "interface/fill_printer_information.h"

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

int PrGetGoKorvaUrl(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID, int,
                    LPCWSTR, int*, LPWSTR) {
    TraceScope trace(L"PrGetGoKorvaUrl");
    if (FillPrinterInformation(PrinterName, DriverName, PortName, ModelID) < 0) return -1;
    return 1;  // no address source is built yet
}
