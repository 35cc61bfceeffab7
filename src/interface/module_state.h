// Process-wide state shared by all exports. Not locked: a process monitors one printer at a
// time, and the library's workers touch only their own objects.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "config/os_version.h"
#include "interface/base_info.h"

class CDetail;

// Model switches of the printer's data file, and the last real status number of a poll.
struct ModuleState {
    int nLastRealStatusNo = -1;
    int nInkColorNum = 4;         // "INKCOLORNUM"
    int nSetupUtility = 0;        // "SetupUtility"
    int nLanguage = 0;            // "Language"
    int nSendRScommand = 0;       // "SendRScommand"
    int nCommErrDisableTime = 0;  // "CommErrDisableTime"
    int nMaintenanceTankNum = 0;  // "MaintenanceTankNum"
    int nInkTankViewCtrl = 0;     // "InkTankViewCtrl"
    int bPlatformNT = DetectPlatformNT();
};

// The one monitoring run opened by PrMonitoringStart.
struct MonitorBuffer {
    DWORD dwChannel = 0;
    WORD wMode = 0;  // bit 15: the printer is reached over the network
    int hChannel = 0;
    HWND hMonWnd = nullptr;
};

struct LibraryGlobals {
    HMODULE hModule = nullptr;
    HINSTANCE hResInstance = nullptr;
    HMODULE hBitmapModule = nullptr;
    CBaseInfo BaseInfo;
    std::unique_ptr<MonitorBuffer> pMonitorBuffer;
    ModuleState State;
    int nTimerDef = 0;  // TIMERDEF: status window period in seconds
    CDetail* pDetail = nullptr;
    std::wstring strCommonKey;
};

// Destroyed at unload, which frees the printer information record.
LibraryGlobals& Globals();
