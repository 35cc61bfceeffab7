// The spooler's printer list, read so that a list changing meanwhile is no empty list.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A printer the spooler lists: its name, driver and port.
struct SpoolerPrinter {
    std::wstring strPrinterName;
    std::wstring strDriverName;
    std::wstring strPortName;
};

// Local printers and connections, level 2; empty when the spooler lists none or keeps failing.
std::vector<SpoolerPrinter> EnumSpoolerPrinters();

// One printer by name, from its own level-2 information; nothing when it cannot be opened.
std::optional<SpoolerPrinter> FindSpoolerPrinter(const std::wstring& printerName);
