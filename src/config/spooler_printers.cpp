#include "config/spooler_printers.h"

#include <windows.h>
#include <winspool.h>

#include "config/printer_handle.h"

namespace {

// The list fails now and then while other processes add or delete printers (Wine walks the
// printer keys by index and gives up on one that went away), with no telling error code. Under
// heavy churn lists fail in a row for over a second, so the list is asked for again for up to
// three seconds; a spooler that is really down costs that once.
constexpr DWORD kListRetryForMs = 3000;
constexpr DWORD kListRetryPauseMs = 20;

std::wstring Text(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

SpoolerPrinter FromInfo(const PRINTER_INFO_2W& info) {
    return {Text(info.pPrinterName), Text(info.pDriverName), Text(info.pPortName)};
}

// The two calls (size, then data); nothing when either fails.
std::optional<std::vector<SpoolerPrinter>> ListOnce() {
    constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    // Success with nothing to fetch is the one answer that means "no printers".
    if (EnumPrintersW(kFlags, nullptr, 2, nullptr, 0, &needed, &count)) {
        return std::vector<SpoolerPrinter>();
    }
    if (needed == 0) return std::nullopt;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(kFlags, nullptr, 2, buffer.data(), needed, &needed, &count) ||
        buffer.size() < count * sizeof(PRINTER_INFO_2W)) {
        return std::nullopt;
    }
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    std::vector<SpoolerPrinter> printers;
    for (DWORD i = 0; i < count; ++i) printers.push_back(FromInfo(info[i]));
    return printers;
}

}  // namespace

std::vector<SpoolerPrinter> EnumSpoolerPrinters() {
    const DWORD start = GetTickCount();
    for (;;) {
        if (std::optional<std::vector<SpoolerPrinter>> printers = ListOnce()) return *printers;
        if (GetTickCount() - start >= kListRetryForMs) return {};
        Sleep(kListRetryPauseMs);
    }
}

std::optional<SpoolerPrinter> FindSpoolerPrinter(const std::wstring& printerName) {
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return std::nullopt;
    const std::vector<BYTE> info = GetPrinterInfo2(printer.get());
    if (info.empty()) return std::nullopt;
    return FromInfo(*reinterpret_cast<const PRINTER_INFO_2W*>(info.data()));
}
