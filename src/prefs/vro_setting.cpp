/*
 * Reads a DWORD from the printer's spooler data and turns it into a yes or no answer.
 */
#include "prefs/vro_setting.h"

#include "config/printer_handle.h"
#include "config/registry_names.h"

bool IsVroSwitchedOff(const std::wstring& printerName) {
    if (printerName.empty()) return false;
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return true;
    DWORD type = 0;
    DWORD value = 0;
    DWORD needed = 0;
    const DWORD result =
        GetPrinterDataW(printer.get(), const_cast<LPWSTR>(regnames::kVroSetting), &type,
                        reinterpret_cast<BYTE*>(&value), sizeof(value), &needed);
    // A failed read or data of another size counts as switched on.
    return result == ERROR_SUCCESS && needed == sizeof(value) && value == 1;
}
