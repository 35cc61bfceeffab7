// Messages the communication workers post to their owner's window (or pass to its callback).
// They live here so that comm/ depends on nothing above it; window/ builds on these numbers.
#pragma once

#include <windows.h>

constexpr UINT WM_QXSENDREV = WM_USER + 20;           // wParam channel handle, lParam reply result
constexpr UINT WM_RESULT_QXDEVICEID = WM_USER + 40;   // wParam result
constexpr UINT WM_RESULT_QXSTCHANNEL = WM_USER + 41;  // wParam result
constexpr UINT WM_RESULT_QXSTATUS = WM_USER + 42;     // wParam result
