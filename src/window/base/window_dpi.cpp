/*
 * Finds a window's dots per inch from the system's per-window function or, failing that, from a
 * device context, and scales design sizes with the result.
 */
#include "window/base/window_dpi.h"

#include "config/win_handles.h"
#include "window/base/dpi_scale.h"

namespace {
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn DpiForWindowFunction() {
    // Absent before Windows 10 1607; the build targets older systems too.
    static const GetDpiForWindowFn function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 != nullptr ? ModuleProc<GetDpiForWindowFn>(user32, "GetDpiForWindow")
                                 : nullptr;
    }();
    return function;
}
}  // namespace

int GetWindowDpi(HWND window) {
    if (window != nullptr) {
        if (GetDpiForWindowFn function = DpiForWindowFunction()) {
            const UINT dpi = function(window);
            // Zero is the answer for an invalid window; the device context below is then tried
            // instead.
            if (dpi != 0) return static_cast<int>(dpi);
        }
    }
    // A null window gets the whole screen's context here.
    HDC dc = GetDC(window);
    if (dc == nullptr) return kDefaultDpi;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return EffectiveDpi(dpi);
}

int ScaleForWindow(HWND window, int value) {
    return ScaleForDpi(value, GetWindowDpi(window));
}
