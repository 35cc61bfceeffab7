// Exports that open the library's windows or start its sibling programs.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include "interface/exports.h"

#include "config/trace_scope.h"
#include "interface/fill_printer_information.h"

int PrStartPreference(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      LPCWSTR DatFileName, LPCWSTR ResourceName) {
    TraceScope trace(L"PrStartPreference()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID, DatFileName, ResourceName);
    return 1;  // the preferences dialog is not built yet
}

int PrStartView(int, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                LPCWSTR DatFileName, LPCWSTR ResourceName, void*, DWORD) {
    TraceScope trace(L"PrStartView()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID, DatFileName, ResourceName);
    return 1;  // the status window is not built yet
}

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

int PrEntryIconDlg(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID) {
    TraceScope trace(L"PrEntryIconDlg()");
    FillPrinterInformation(PrinterName, DriverName, PortName, ModelID);
    return -1;  // the entry-icon dialog is not built yet
}
