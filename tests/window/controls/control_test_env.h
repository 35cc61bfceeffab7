// A parent window that records what the controls tell it, a memory canvas that a control
// draws into through WM_PRINTCLIENT, and the resource module with the marks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "config/win_handles.h"

struct ParentMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible top-level window of 320 x 240; records WM_COMMAND and WM_HSCROLL.
class CTestParent {
  public:
    CTestParent();
    HWND Hwnd() const { return m_hWnd.get(); }
    std::vector<ParentMessage> messages;

  private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    UniqueWindow m_hWnd;
};

// A 32-bit bitmap filled with one colour; Print() lets a window draw its client into it.
class CCanvas {
  public:
    CCanvas(int width, int height, COLORREF fill);
    ~CCanvas();
    void Print(HWND hWnd);
    COLORREF At(int x, int y) const;
    // Pixels of the colour inside [left, right) x [top, bottom).
    int Count(COLORREF colour, int left, int top, int right, int bottom) const;
    int Count(COLORREF colour) const { return Count(colour, 0, 0, m_nWidth, m_nHeight); }

  private:
    int m_nWidth, m_nHeight;
    UniqueDc m_hDc;
    UniqueGdiObject m_hBitmap;
    HGDIOBJ m_hOld = nullptr;
    const uint32_t* m_pBits = nullptr;
};

// The sample model's resource module (marks 15000-15015, icons 15110 and 15111).
HMODULE ResourceModule();
// Messages of this thread for ms milliseconds.
void PumpFor(DWORD ms);
