// Icons of a resource module at the size a window's resolution asks for. The modules carry
// 16, 32, 48 and 64 px frames, so that the common resolutions get a frame of their own instead
// of a stretched one; sizes between are shrunk from the next larger frame where the system
// can do that smoothly.
#pragma once

#include <windows.h>

// Icon id of module at size x size pixels, or null. The caller owns it.
HICON LoadIconOfSize(HMODULE module, UINT id, int size);

// Icon id of module at designed pixels (a size at 96 dots per inch) scaled by dpi / 96.
HICON LoadIconForDpi(HMODULE module, UINT id, int designed, int dpi);

// The same at the resolution of window.
HICON LoadIconForWindow(HMODULE module, UINT id, HWND window, int designed);

// Shows icon id of module in the static control at designed pixels for the control's
// resolution; the control takes the icon's size, as it did for the template's icon. The icon
// the control showed before is the template's shared one and stays as it is. The caller owns the
// result and keeps it until the control is gone.
HICON SetStaticIconForWindow(HWND control, HMODULE module, UINT id, int designed);
