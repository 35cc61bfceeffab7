// Bitmaps drawn at 96 dots per inch, enlarged for a window of higher resolution with the
// smoothing filter, so that pictures keep their place in the layout without looking blocky.
#pragma once

#include <windows.h>

// A new bitmap of source's picture at width x height, or null when it fails. The caller owns it.
HBITMAP ScaleBitmapTo(HBITMAP source, int width, int height);

// A new bitmap of source's picture scaled by dpi / 96, or null at 96 (or when it fails): the
// caller then keeps using source. The caller owns the result.
HBITMAP ScaleBitmapForDpi(HBITMAP source, int dpi);

// Loads bitmap id from module scaled, with its proportions, to fill control, whose
// template size was made for the picture at 96 dots per inch. The caller owns the result.
HBITMAP LoadBitmapToFit(HMODULE module, UINT id, HWND control);

// Loads bitmap id from module at the resolution of window; the caller owns the result.
HBITMAP LoadBitmapForWindow(HMODULE module, UINT id, HWND window);
