// Messages of the status window and of the workers that post to it (the communication
// workers' numbers are defined in comm/).
#pragma once

#include <windows.h>

#include "comm/qx_messages.h"

constexpr UINT WM_USERADDJOB = WM_USER + 5;           // wParam option, lParam spooler job id
constexpr UINT WM_USERDETAIL = WM_USER + 6;           // the user asked for the detail view
constexpr UINT WM_USERPOPUP = WM_USER + 7;            // a pop-up start found this window
constexpr UINT WM_PROGRESSIF_STATUS = WM_USER + 30;   // wParam source, lParam spooler job id
constexpr UINT WM_PROGRESSIF_WAIT = WM_USER + 31;     // lParam spooler job id that waits
constexpr UINT WM_PROGRESSIF_NOTICE = WM_USER + 32;   // sent by the progress meter's worker
constexpr UINT WM_EMERGENCY = WM_USER + 50;           // wParam 1, from the watchdog
constexpr UINT WM_SETWAITDLG = WM_USER + 70;          // lParam wait dialog window, 0 when closed
constexpr UINT WM_WAITDLGERROR = WM_USER + 71;        // to the wait dialog: show the error
