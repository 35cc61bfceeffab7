// The monitoring run a host drives through the monitoring exports, one printer per process.
#pragma once

#include <windows.h>

#include <string>

// 1 when the printer's device ID names the model, -1 otherwise.
int CheckModelID(const std::wstring& printerName, const std::wstring& modelID);

// Pop-up and sound for a status number, from the notification settings under the printer's
// open target key (none: both 0).
void DecidePopupAndSound(HKEY target, int statusNo, int* pbPopup, int* pbSound);

// Hands a job printing to a file port to a progress meter and returns at once.
void WaitForPrintingCompletion(const std::wstring& printerName, const std::wstring& portName,
                               DWORD dwJobId);
