// Draws an owner-drawn push button: three-dimensional face, optional highlight background and
// bold text.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

class COwnerDrawButton {
  public:
    static constexpr COLORREF kHighlight = 0x0000CCFF;

    void SetText(const std::wstring& text) { m_strText = text; }
    const std::wstring& Text() const { return m_strText; }
    void SetHighlight(bool highlight) { m_bHighlight = highlight; }
    void Draw(const DRAWITEMSTRUCT* draw);

  private:
    std::wstring m_strText;
    bool m_bHighlight = true;
    UniqueGdiObject m_Font;
};
