// RAII owner of a spooler printer handle and the spooler reads built on it.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "config/win_handles.h"

struct PrinterHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::ClosePrinter(h); }
};
using UniquePrinter = UniqueWinHandle<HANDLE, PrinterHandleTraits>;

// Opens a printer for use; empty when the spooler does not know it.
UniquePrinter OpenPrinterForUse(const std::wstring& printerName);

// The spooler's two-call size protocol: ask for the size, then fetch into a buffer that big.
// Empty when either call fails.
template <typename Fetch>
std::vector<BYTE> FetchSpoolerData(Fetch fetch) {
    DWORD needed = 0;
    fetch(nullptr, 0, &needed);
    // What grew between the two calls (a printer added meanwhile) asks for more: ask again.
    for (int attempt = 0; attempt < 4 && needed != 0; ++attempt) {
        std::vector<BYTE> buffer(needed);
        if (fetch(buffer.data(), needed, &needed)) return buffer;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    }
    return {};
}

// PRINTER_INFO_2W of an open printer, in its own buffer; empty when it cannot be fetched.
std::vector<BYTE> GetPrinterInfo2(HANDLE printer);
