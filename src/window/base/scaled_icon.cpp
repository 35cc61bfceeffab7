/*
 * Loads icons at a pixel size worked out from a design size and a window's resolution. The helpers
 * all end in LoadIconOfSize, which prefers the common controls' scaling loader and falls back to
 * LoadImageW.
 */
#include "window/base/scaled_icon.h"

#include "config/win_handles.h"
#include "window/base/dpi_scale.h"
#include "window/base/window_dpi.h"

namespace {
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// Only version 6 of the common controls has it, and only where the host's manifest asks for
// that version; the library cannot rely on either.
LoadIconWithScaleDownFn ScaleDownFunction() {
    // Finds the library only if the process has already loaded it, and adds no reference to it.
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    return controls != nullptr
               ? ModuleProc<LoadIconWithScaleDownFn>(controls, "LoadIconWithScaleDown")
               : nullptr;
}
}  // namespace

HICON LoadIconOfSize(HMODULE module, UINT id, int size) {
    if (module == nullptr || id == 0 || size <= 0) return nullptr;
    if (LoadIconWithScaleDownFn scaleDown = ScaleDownFunction()) {
        HICON icon = nullptr;
        if (SUCCEEDED(scaleDown(module, MAKEINTRESOURCEW(id), size, size, &icon)) &&
            icon != nullptr)
            return icon;
    }
    // Loaded without LR_SHARED, so the caller owns the icon and frees it with DestroyIcon.
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HICON LoadIconForDpi(HMODULE module, UINT id, int designed, int dpi) {
    // A designed size of 32 at 144 dots per inch asks for 48 pixels.
    return LoadIconOfSize(module, id, ScaleForDpi(designed, dpi));
}

HICON LoadIconForWindow(HMODULE module, UINT id, HWND window, int designed) {
    return LoadIconForDpi(module, id, designed, GetWindowDpi(window));
}

HICON SetStaticIconForWindow(HWND control, HMODULE module, UINT id, int designed) {
    if (control == nullptr) return nullptr;
    HICON icon = LoadIconForWindow(module, id, control, designed);
    // The control does not take ownership: the caller keeps the icon while it is shown. A failed
    // load leaves the control's present icon.
    if (icon != nullptr) SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    return icon;
}
