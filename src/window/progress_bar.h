// Wraps a template control as a progress bar: a filled rectangle in the foreground colour over
// the background colour, with a range, a position and a fill direction.
#pragma once

#include <windows.h>

class CProgressBar {
  public:
    enum Direction { kLeftToRight, kTopToBottom, kRightToLeft, kBottomToTop };

    CProgressBar() = default;
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    bool Attach(HWND control);
    void Detach();
    void SetColors(COLORREF foreground, COLORREF background);
    void SetRange(int low, int high);
    void SetPos(int pos);
    void SetDirection(Direction direction) { m_Direction = direction; }

    int GetLow() const { return m_nLow; }
    int GetHigh() const { return m_nHigh; }
    int GetPos() const { return m_nPos; }

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void Paint(HDC dc) const;
    void Redraw() const;

    HWND m_hWnd = nullptr;
    COLORREF m_crFore = RGB(0, 0, 128);
    COLORREF m_crBack = RGB(255, 255, 255);
    int m_nLow = 0;
    int m_nHigh = 100;
    int m_nPos = 0;
    Direction m_Direction = kLeftToRight;
};
