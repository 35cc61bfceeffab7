// The monitoring run a host drives through the monitoring exports, one printer per process.
#pragma once

#include <windows.h>

#include <string>

// 1 when the printer's device ID names the model, -1 otherwise.
int CheckModelID(const std::wstring& printerName, const std::wstring& modelID);

// Hands a job printing to a file port to a progress meter and returns at once.
void WaitForPrintingCompletion(const std::wstring& printerName, const std::wstring& portName,
                               DWORD dwJobId);
