// Wraps a template control to show a bitmap of the bitmap or resource module, with a list of
// frames that advance on timer 20 and an icon drawn over the frame, steady or blinking.
#pragma once

#include <windows.h>

#include <vector>

#include "config/win_handles.h"

class CAnimatedPicture {
  public:
    static constexpr UINT_PTR kTimerId = 20;
    static constexpr UINT kDefaultPeriod = 500;

    CAnimatedPicture() = default;
    ~CAnimatedPicture();
    CAnimatedPicture(const CAnimatedPicture&) = delete;
    CAnimatedPicture& operator=(const CAnimatedPicture&) = delete;

    // bitmapModule may be null; the resource module serves then.
    bool Attach(HWND control, HMODULE bitmapModule, HMODULE resModule);
    void Detach();
    // Loads the frames, scaled to the window's resolution; the window takes the size of the
    // first, centred on its old place.
    // Returns false when no frame loads.
    bool SetFrames(const std::vector<UINT>& bitmapIds);
    void Start(UINT periodMs = kDefaultPeriod);
    void Stop();
    // Icon drawn over every frame at (x, y) with the given size, in pixels at 96 dots per inch;
    // 0 removes it.
    void SetOverlay(UINT iconId, int x, int y, int size, bool blink);

    HWND Window() const { return m_hWnd; }
    const std::vector<UINT>& FrameIds() const { return m_FrameIds; }
    UINT OverlayId() const { return m_nOverlayId; }
    bool IsRunning() const { return m_bRunning; }
    size_t CurrentFrame() const { return m_nFrame; }

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void Paint(HDC dc);
    void Tick();
    HBITMAP LoadFrame(UINT id) const;

    HWND m_hWnd = nullptr;
    HMODULE m_hBitmapModule = nullptr;
    HMODULE m_hResModule = nullptr;
    std::vector<UniqueGdiObject> m_Frames;
    std::vector<UINT> m_FrameIds;
    size_t m_nFrame = 0;
    bool m_bRunning = false;
    UniqueIcon m_Overlay;
    UINT m_nOverlayId = 0;
    POINT m_ptOverlay = {};
    int m_nOverlaySize = 32;
    bool m_bBlink = false;
    bool m_bOverlayOn = true;
};
