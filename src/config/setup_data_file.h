// Opens a driver's setup data file through the spooler and parses it with the driver and
// system directories of this machine.
#pragma once

#include <optional>
#include <string>

#include "config/setup_data_parser.h"

// Files larger than this are not setup descriptions; they are refused rather than read.
inline constexpr size_t kMaxSetupDataFileBytes = 16 * 1024 * 1024;

// By the printer's driver when a printer name is given, else by the driver of exactly that
// name. Empty when the driver, the file or a usable "Install" section is missing.
std::optional<CDatReader> OpenSetupDataReader(const std::wstring& printerName,
                                              const std::wstring& driverName);

// The running platform's directories and version, with DRIVERDIR = the given directory.
SetupEnvironment CurrentSetupEnvironment(const std::wstring& driverDir);

// Whole file as bytes, at most maxBytes; empty optional when unreadable or larger.
std::optional<std::string> ReadWholeFile(const std::wstring& path, size_t maxBytes);
