// Draws one ink meter picture into a device context: background, then the bar, multi-value
// or tank drawing of the meter's style with its marks and percentage. Stores the layout it
// used (mark number and size, text and mark rectangles) in the state block. Fixed sizes (the
// percentage strip, marks, lines, the font) are designed at 96 dots per inch and scaled to dpi.
#pragma once

#include <windows.h>

#include "window/controls/ink_meter_state.h"

class CInkMeterPainter {
  public:
    CInkMeterPainter(InkMeterState& state, HDC dc, int width, int height, int dpi);
    void Draw();

  private:
    void DrawBar(const InkRect& area, int level, COLORREF ink, bool hatched);
    void DrawMultiValue();
    void DrawTank();
    void DrawPercentStrip(const InkRect& strip, bool besideMark);
    // Draws mark bitmap number (with its mask) into rc; false without module or bitmap.
    bool DrawMark(int number, const InkRect& rc);
    // Size of the first mark variant of number that fits width, -1 when none fits; the
    // chosen bitmap number goes to *chosen.
    int MarkSize(int number, int width, int* chosen);
    int Px(int value) const;
    void StoreRect(int word, const InkRect& rc);

    InkMeterState& m_State;
    HDC m_hDc;
    int m_nWidth;
    int m_nHeight;
    int m_nDpi;
    // Mark number shown at its size and the variant drawn for it (a larger one where it has it).
    int m_nMarkSource = 0;
};
