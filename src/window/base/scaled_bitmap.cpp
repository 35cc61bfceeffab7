#include "window/base/scaled_bitmap.h"

#include "config/win_handles.h"
#include "window/base/dpi_scale.h"
#include "window/base/window_dpi.h"

namespace {
bool SizeOf(HBITMAP bitmap, BITMAP* info) {
    return bitmap != nullptr && GetObjectW(bitmap, sizeof(*info), info) != 0 && info->bmWidth > 0 &&
           info->bmHeight > 0;
}

HBITMAP Load(HMODULE module, UINT id) {
    if (module == nullptr) return nullptr;
    return static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// Keeps the scaled copy where there is one, else the original.
HBITMAP Replace(HBITMAP original, HBITMAP scaled) {
    if (scaled == nullptr) return original;
    DeleteObject(original);
    return scaled;
}
}  // namespace

HBITMAP ScaleBitmapForDpi(HBITMAP source, int dpi) {
    BITMAP info = {};
    if (EffectiveDpi(dpi) == kDefaultDpi || !SizeOf(source, &info)) return nullptr;
    return ScaleBitmapTo(source, ScaleForDpi(info.bmWidth, dpi), ScaleForDpi(info.bmHeight, dpi));
}

HBITMAP ScaleBitmapTo(HBITMAP source, int width, int height) {
    BITMAP info = {};
    if (width <= 0 || height <= 0 || !SizeOf(source, &info)) return nullptr;
    UniqueDc screen(CreateCompatibleDC(nullptr));
    UniqueDc from(CreateCompatibleDC(nullptr));
    if (!screen || !from) return nullptr;
    HDC desktop = GetDC(nullptr);
    if (desktop == nullptr) return nullptr;
    // The screen's colour depth, whatever the source has: the filter needs true colour.
    UniqueGdiObject scaled(CreateCompatibleBitmap(desktop, width, height));
    ReleaseDC(nullptr, desktop);
    if (!scaled) return nullptr;
    {
        ScopedSelect selectFrom(from.get(), source);
        ScopedSelect selectTo(screen.get(), scaled.get());
        SetStretchBltMode(screen.get(), HALFTONE);
        SetBrushOrgEx(screen.get(), 0, 0, nullptr);
        if (!StretchBlt(screen.get(), 0, 0, width, height, from.get(), 0, 0, info.bmWidth,
                        info.bmHeight, SRCCOPY))
            return nullptr;
    }
    return static_cast<HBITMAP>(scaled.release());
}

HBITMAP LoadBitmapForWindow(HMODULE module, UINT id, HWND window) {
    HBITMAP bitmap = Load(module, id);
    if (bitmap == nullptr) return nullptr;
    return Replace(bitmap, ScaleBitmapForDpi(bitmap, GetWindowDpi(window)));
}

HBITMAP LoadBitmapToFit(HMODULE module, UINT id, HWND control) {
    HBITMAP bitmap = Load(module, id);
    BITMAP info = {};
    // The control's outer size: the template gave it the picture's size at 96 dots per inch and
    // the control grows by its border around the picture it is given.
    RECT outer = {};
    if (!SizeOf(bitmap, &info) || control == nullptr || !GetWindowRect(control, &outer))
        return bitmap;
    const RECT client = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
    if (client.right <= 0 || client.bottom <= 0) return bitmap;
    // The smaller of the two ratios, so that nothing of the picture is cut off.
    int width = client.right;
    int height = MulDiv(info.bmHeight, client.right, info.bmWidth);
    if (height > client.bottom) {
        height = client.bottom;
        width = MulDiv(info.bmWidth, client.bottom, info.bmHeight);
    }
    if (width == info.bmWidth && height == info.bmHeight) return bitmap;
    return Replace(bitmap, ScaleBitmapTo(bitmap, width, height));
}
