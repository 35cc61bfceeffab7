// The track bar control (window class "KVTrackBarLIB"): a horizontal slider driven by
// WM_USER commands (track_bar_defs.h), the mouse and the keyboard, with auto-repeat of the
// arrow keys on timer 99 and a message-filter hook that brings the arrow keys to it inside
// modal loops. Every change of position is told to the parent as WM_HSCROLL.
#pragma once

#include <windows.h>

#include "window/base/dpi_scale.h"
#include "window/controls/track_bar_state.h"

class CTrackBar {
  public:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static const TrackBarState* StateOf(HWND hWnd);
    ~CTrackBar();

  private:
    explicit CTrackBar(HWND hWnd);

    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnKeyDown(UINT key, bool repeated);
    void OnKeyUp(UINT key);
    void OnLButtonDown(int x, int y);
    void StopRepeat();
    // After a move: redraw the span between the old and the new thumb; tell the parent.
    void Moved(bool notify);
    void Layout();
    RECT ThumbRect(int32_t value) const;
    void Paint(HDC target);
    void DrawThumb(HDC dc, const RECT& rc) const;
    // A size designed at 96 dots per inch, at the window's resolution.
    int Px(int value) const { return ScaleForDpi(value, m_nDpi); }

    HWND m_hWnd;
    TrackBarState m_State;
    int m_nHeight = 0;
    int m_nDpi = kDefaultDpi;  // of the window, read at each layout
};
