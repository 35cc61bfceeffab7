// The resolution a window is drawn at: the window's own where the system tells it (per-monitor
// aware threads), otherwise the screen's.
#pragma once

#include <windows.h>

int GetWindowDpi(HWND window);
// Pixel size designed at 96 dots per inch, for the window's resolution.
int ScaleForWindow(HWND window, int value);
