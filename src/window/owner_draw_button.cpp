/*
 * Paints a button in layers, from the frame over the highlight and the text to the focus
 * rectangle, each chosen by the item's state bits.
 */
#include "window/owner_draw_button.h"

void COwnerDrawButton::Draw(const DRAWITEMSTRUCT* draw) {
    if (draw == nullptr) return;
    HDC dc = draw->hDC;
    RECT rc = draw->rcItem;
    bool pressed = (draw->itemState & ODS_SELECTED) != 0;
    bool disabled = (draw->itemState & ODS_DISABLED) != 0;
    DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    RECT face = rc;
    // Leaves two pixels at each side so that the highlight does not cover the frame's edges.
    InflateRect(&face, -2, -2);
    if (m_bHighlight && !disabled) {
        UniqueGdiObject brush(CreateSolidBrush(kHighlight));
        FillRect(dc, &face, static_cast<HBRUSH>(brush.get()));
    }
    // Made at the first drawing from the button's own font and then kept, so a font given to the
    // control later has no effect here.
    if (!m_Font) {
        LOGFONTW log = {};
        auto font = reinterpret_cast<HFONT>(SendMessageW(draw->hwndItem, WM_GETFONT, 0, 0));
        if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        GetObjectW(font, sizeof(log), &log);
        log.lfWeight = FW_BOLD;
        m_Font.reset(CreateFontIndirectW(&log));
    }
    ScopedSelect select(dc, m_Font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    // The text moves with the pressed face, and the focus rectangle below follows because it uses
    // the same rectangle.
    if (pressed) OffsetRect(&face, 1, 1);
    DrawTextW(dc, m_strText.c_str(), -1, &face,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if ((draw->itemState & ODS_FOCUS) != 0) {
        InflateRect(&face, -1, -1);
        DrawFocusRect(dc, &face);
    }
}
