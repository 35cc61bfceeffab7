// What a cartridge check's wait window needs of its caller.
#pragma once

#include <windows.h>

#include <string>

struct CsicWaitContext {
    HINSTANCE hResModule = nullptr;
    HWND hParent = nullptr;
    std::wstring strDatFile;   // model data file: [CSIC] "MKIWT" switches the region's warning
    std::wstring strHelpFile;  // for the warning's help button; may be empty
    int nGeoId = -1;           // the system's region
    // The printer's key under the current user, where the last check's date is kept; empty:
    // no date is read or written.
    std::wstring strPrinterKey;
};
