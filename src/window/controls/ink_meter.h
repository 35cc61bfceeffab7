// The ink meter control (window class "KVInkMeterLIB"): one tank or bar with its level, the
// ink's colour, marks and a percentage. Driven only by WM_USER commands (ink_meter_defs.h);
// its state block lives in the window's slot from creation to destruction.
#pragma once

#include <windows.h>

#include "config/win_handles.h"
#include "window/controls/ink_meter_state.h"

class CInkMeter {
  public:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The state block of a meter window, null for other windows (for the painter and tests).
    static const InkMeterState* StateOf(HWND hWnd);

  private:
    explicit CInkMeter(HWND hWnd);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCommand(int32_t command, const InkMeterBlock* block);
    void Repaint();
    void Paint(HDC target);

    HWND m_hWnd;
    InkMeterState m_State;
    UniqueGdiObject m_hPalette;  // 64 greys, selected on palette displays
};
