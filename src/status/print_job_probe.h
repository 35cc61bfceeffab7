// Whether a printer has a print job waiting. The spooler's job enumeration is the production
// path; tests script the answer because some spoolers (Wine's among them) list no jobs.
#pragma once

#include <windows.h>

// The number of jobs found when asking for the first job of an open printer (0 or 1).
using PrintJobEnumerator = DWORD (*)(HANDLE printer);

DWORD EnumFirstPrintJob(HANDLE printer);

// Replaces the spooler's enumeration; null restores it.
void SetPrintJobEnumerator(PrintJobEnumerator enumerator);
