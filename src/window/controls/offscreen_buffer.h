// The off-screen bitmap the controls paint into before one copy to the window (no flicker).
#pragma once

#include <windows.h>

#include "config/win_handles.h"

class COffscreenBuffer {
  public:
    COffscreenBuffer(HDC target, int width, int height);
    ~COffscreenBuffer();
    COffscreenBuffer(const COffscreenBuffer&) = delete;
    COffscreenBuffer& operator=(const COffscreenBuffer&) = delete;

    bool IsValid() const { return m_hBitmap.valid() && m_hDc.valid(); }
    HDC Dc() const { return m_hDc.get(); }
    // Copies the picture to the target at (0, 0); transparent leaves the target where the
    // picture has the key colour.
    void CopyTo(HDC target, bool transparent, COLORREF key) const;

  private:
    int m_nWidth;
    int m_nHeight;
    UniqueDc m_hDc;
    UniqueGdiObject m_hBitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
