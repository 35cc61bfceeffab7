/*
 * Opens printers by name and reads their level 2 data, leaving ownership and buffer sizing to the
 * header's helpers.
 */
#include "config/printer_handle.h"

UniquePrinter OpenPrinterForUse(const std::wstring& printerName) {
    UniquePrinter printer;
    if (printerName.empty()) return printer;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE h = nullptr;
    if (OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &h, &defaults)) printer.reset(h);
    return printer;
}

std::vector<BYTE> GetPrinterInfo2(HANDLE printer) {
    std::vector<BYTE> buffer = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterW(printer, 2, data, size, needed) != FALSE;
    });
    // Anything shorter cannot hold the fixed structure, so a non-empty result is at least one
    // PRINTER_INFO_2W long.
    if (buffer.size() < sizeof(PRINTER_INFO_2W)) buffer.clear();
    return buffer;
}
