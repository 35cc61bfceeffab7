// Button band: the main button (IDOK), the sub button and the ink order button, with texts
// from the status row's button types.
#pragma once

#include <string>

#include "window/owner_draw_button.h"
#include "window/view_base.h"

class CButtonView : public CViewBase {
  public:
    bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files) override;
    void SetState(int state) override;
    bool SetDefaultFocus() override;
    bool DrawItem(UINT control, const DRAWITEMSTRUCT* draw) override;
    // Button texts for the main and sub button types (string numbers); 0 or a missing string
    // hides the button.
    void SetButtonTexts(int mainType, int subType);
    void SetInkOrderLink(bool available);
    void SetInkOrderText(const std::wstring& text);
    // While a printer command is outstanding the main and sub button stay disabled.
    void SetCommandPending(bool pending);

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;
    bool IsControlEnabled(int id) const override;

  private:
    bool m_bMain = false;
    bool m_bSub = false;
    bool m_bInkOrderLink = false;
    bool m_bCommandPending = false;
    COwnerDrawButton m_InkOrder;
};
