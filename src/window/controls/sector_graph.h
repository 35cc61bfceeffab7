// The gauge of the ink order dialog (`CSectorGraph`, window class "VRORemainInkViewClass"):
// a half-circle gauge with a needle, created in place of a placeholder control of the dialog.
// Its class is registered with the first gauge and unregistered with the last one.
#pragma once

#include <windows.h>

#include "config/win_handles.h"

inline constexpr int kSectorGraphPlaceholder = 31002;
inline constexpr int kGaugeIconLow = 15110;
inline constexpr int kGaugeIconOut = 15111;

class CSectorGraph {
  public:
    // States: 0 level, 1 and 2 unknown (grey), 3 low (icon 15110), 4 out (icon 15111),
    // 5 unknown with icon 15111, 6 patterned.
    enum State { Normal = 0, Unknown = 1, Absent = 2, Low = 3, Out = 4, Failed = 5, Pattern = 6 };

    // icons: the module that holds icons 15110 and 15111 (may be null: no icons).
    explicit CSectorGraph(HMODULE icons);
    ~CSectorGraph();
    CSectorGraph(const CSectorGraph&) = delete;
    CSectorGraph& operator=(const CSectorGraph&) = delete;

    // Hides the placeholder and takes its rectangle; false when it or the window is missing.
    bool Create(HWND dialog, int placeholderId = kSectorGraphPlaceholder);
    void Destroy();
    void SetValue(int value);
    void SetThreshold(int threshold);
    void SetState(int state);
    HWND Window() const { return m_hWnd.get(); }
    int Value() const { return m_nValue; }
    int Threshold() const { return m_nThreshold; }
    int GetState() const { return m_nState; }

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    void Redraw();
    void Paint(HDC target);
    void Draw(HDC dc, const RECT& rc);

    HMODULE m_hIcons;
    UniqueWindow m_hWnd;
    bool m_bRegistered = false;
    int m_nValue = 0;
    int m_nThreshold = 0;
    int m_nState = Normal;
    COLORREF m_crOutline = 0x000000;
    COLORREF m_crFill = 0xFFFFFF;
    COLORREF m_crRemain = 0x00FF00;
    COLORREF m_crBelow = 0x00FFFF;
    COLORREF m_crState = 0x999999;
    COLORREF m_crPattern = 0x000000;
    COLORREF m_crNeedle = 0x000000;
    COLORREF m_crMarker = 0x0066FF;
};
