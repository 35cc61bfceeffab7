// The spooler's own windows for one printer: the driver's document settings and the queue.
#pragma once

#include <windows.h>

#include <string>

// Shows the driver's document settings on the printer's device mode and stores a confirmed
// result: as the printer's settings with administer access, else as the global, else as the
// per-user device mode. Nothing is shown for a printer of another driver family.
void ShowDocumentProperties(const std::wstring& printerName);

// Opens the printer's queue window, modal to the owner. False for an empty name.
bool OpenPrinterQueue(const std::wstring& printerName, HWND owner);

// Seams for tests: the prompting DocumentPropertiesW call (Wine's driver shows a sheet nobody
// answers) and the shell's queue window (Wine has none). Null restores the platform's call.
using DocumentPromptFn = LONG (*)(HANDLE printer, const wchar_t* name, DEVMODEW* out, DEVMODEW* in);
void SetDocumentPromptForTest(DocumentPromptFn fn);
using QueueWindowFn = BOOL (*)(HWND owner, const wchar_t* printerName);
void SetQueueWindowForTest(QueueWindowFn fn);
