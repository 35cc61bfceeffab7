// Entry points of the printer's utility module that the trouble-shooting offers rely on, as the
// library and the package's stand-in both see them. Plain C++: no platform header.
#pragma once

#include <cstdint>

// Kinds asked of UtIsSupportTypeW.
enum UtilitySupportType : int {
    kUtSupportInkReplacement = 0,
    kUtSupportPaperJam = 4,
};

extern "C" {
// Non-zero when the utility offers that kind for the printer.
typedef int (*PFN_UtIsSupportTypeW)(const wchar_t* printer, const wchar_t* driver, int type);
// The four names: printer, driver, port, model ID.
typedef int (*PFN_UtInkReplacementW)(const wchar_t* printer, const wchar_t* driver,
                                     const wchar_t* port, const wchar_t* model);
typedef int (*PFN_UtSetupfromVroW)(const wchar_t* printer, const wchar_t* driver,
                                   const wchar_t* port, const wchar_t* model);
typedef int (*PFN_WndMethodPaperJamW)(const wchar_t* printer, const wchar_t* driver,
                                      const wchar_t* port, const wchar_t* model);
typedef int (*PFN_WndInkReplacementW)(const wchar_t* printer, const wchar_t* driver,
                                      const wchar_t* port, const wchar_t* model,
                                      uint16_t windowParam);
}
