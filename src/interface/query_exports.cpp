// Queries for other programs: the one-shot status and the ink and printer capability queries.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include "interface/exports.h"

#include "config/trace_scope.h"

int PrGetPrinterStatus(LPCSTR lpszPrinterName, BYTE** lppStatus) {
    TraceScope trace(L"PrGetPrinterStatus()");
    if (lpszPrinterName == nullptr || lpszPrinterName[0] == '\0') return -50;
    if (lppStatus == nullptr) return -51;
    return -53;  // no communication library yet
}

int PrGetPrinterStatus2(LPCWSTR lpszPrinterName, BYTE** lppStatus, BYTE*) {
    TraceScope trace(L"PrGetPrinterStatus2()");
    if (lpszPrinterName == nullptr || lpszPrinterName[0] == L'\0') return -50;
    if (lppStatus == nullptr) return -51;
    return -53;
}

void PrReleasePrinterStatus(BYTE* lpStatus) {
    TraceScope trace(L"PrReleasePrinterStatus()");
    if (lpStatus == nullptr) return;
    if (GlobalFree(lpStatus) != nullptr) trace.Write(L"Error : Buffer Free\n");
}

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
