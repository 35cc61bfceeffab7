// What the status window takes from the export that opens it: the printer information record's
// values, the model switches and the pieces that live above this folder.
#pragma once

#include <windows.h>

#include <string>

#include "window/progress_meter.h"

class IDetailWaitDialogs;

struct DetailContext {
    std::wstring strDriverName;
    std::wstring strDriverKey;   // "Software\KORVA\VRO3\Driver\" + driver name
    std::wstring strPrinterKey;  // the record's per-user key; empty: looked up by name
    std::wstring strInstallPath;
    int nLanguage = 0;            // "Language"
    int nCommErrDisableTime = 0;  // "CommErrDisableTime", milliseconds
    int nInkTankViewCtrl = 0;     // "InkTankViewCtrl"
    int nTimerDef = 10;           // the window's polling period from the resource module
    ProgressMeterConfig progressConfig;
    IDetailWaitDialogs* pWaitDialogs = nullptr;  // null: the defaults
};
