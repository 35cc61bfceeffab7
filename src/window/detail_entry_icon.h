// The entry-icon start that accompanies a status-window start: when the tray icon is enabled
// for the printer but not registered to run at log-on, the launcher is started with a
// temporary parameter file that asks it for the entry-icon dialog.
#pragma once

#include <string>

class TraceScope;

// "/TD", a line feed, "/P", the name's length in characters, a blank and the name in quotes.
std::wstring EntryIconParamText(const std::wstring& printerName);

// A new unique "K_V" file in the temporary folder holding exactly the text and its terminating
// zero as UTF-16; its path, or empty when it could not be written (nothing is left behind).
std::wstring WriteTempParamFile(const std::wstring& text);

struct EntryIconStart {
    std::wstring strPrinterName;
    std::wstring strPortName;
    std::wstring strDriverName;
    std::wstring strTargetKey;    // the printer's key under the current user
    std::wstring strInstallPath;  // folder of the driver package's programs
    bool bDialogRunning = false;  // an entry-icon dialog already runs for this printer
};

// True when the launcher was started; it then owns the parameter file.
bool StartEntryIconLauncher(const EntryIconStart& in, TraceScope& trace);
