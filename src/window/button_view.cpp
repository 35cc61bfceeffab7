/*
 * Works out which of the band's three buttons are shown and enabled from the view state, the
 * loaded texts, the link flag and a pending printer command. The setters that affect this store
 * their value first and call ApplyControls last, so that the controls are updated from the new
 * values. Focus and owner drawing are answered separately.
 */
#include "window/button_view.h"

#include "config/res_string.h"
#include "resource_ids.h"

const std::vector<int>& CButtonView::Controls() const {
    static const std::vector<int> ids = {IDOK, IDC_SUB_BTN, IDC_BTN_INKORDER_BTN};
    return ids;
}

int CButtonView::MarkerId() const {
    return IDC_MARK_BUTTONS;
}

bool CButtonView::Initialize(HWND dialog, HMODULE module, const ViewFiles& files) {
    if (!CViewBase::Initialize(dialog, module, files)) return false;
    m_InkOrder.SetText(LoadResString(IDS_INKORDER_BTN, module));
    return true;
}

bool CButtonView::IsControlShown(int id) const {
    // Outside states 1 and 2 the whole band is hidden, whatever the flags say.
    if (m_nState != 1 && m_nState != 2) return false;
    switch (id) {
        case IDOK:
            return m_bMain;
        case IDC_SUB_BTN:
            return m_bSub;
        default:
            return m_bInkOrderLink;
    }
}

bool CButtonView::IsControlEnabled(int id) const {
    // The ink order button is left out on purpose: it stays usable while a command is pending.
    if (m_bCommandPending && (id == IDOK || id == IDC_SUB_BTN)) return false;
    return IsControlShown(id);
}

void CButtonView::SetCommandPending(bool pending) {
    m_bCommandPending = pending;
    ApplyControls();
}

void CButtonView::SetState(int state) {
    CViewBase::SetState(state);
    ApplyControls();
}

void CButtonView::SetButtonTexts(int mainType, int subType) {
    std::wstring main = mainType != 0 ? LoadResString(static_cast<UINT>(mainType), m_hModule) : L"";
    std::wstring sub = subType != 0 ? LoadResString(static_cast<UINT>(subType), m_hModule) : L"";
    // An empty text only clears the flag; the hidden button keeps its former caption.
    m_bMain = !main.empty();
    m_bSub = !sub.empty();
    if (m_bMain) SetWindowTextW(Item(IDOK), main.c_str());
    if (m_bSub) SetWindowTextW(Item(IDC_SUB_BTN), sub.c_str());
    ApplyControls();
}

void CButtonView::SetInkOrderLink(bool available) {
    m_bInkOrderLink = available;
    ApplyControls();
}

void CButtonView::SetInkOrderText(const std::wstring& text) {
    if (!text.empty()) m_InkOrder.SetText(text);
}

bool CButtonView::SetDefaultFocus() {
    int id = m_nState == 1 ? IDC_SUB_BTN : (m_nState == 2 ? IDOK : 0);
    if (id == 0 || !IsWindowVisible(Item(id))) return false;
    // WM_NEXTDLGCTL also moves the default button's frame, which SetFocus alone would not do.
    SendMessageW(m_hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    return true;
}

bool CButtonView::DrawItem(UINT control, const DRAWITEMSTRUCT* draw) {
    if (control != IDC_BTN_INKORDER_BTN) return false;
    m_InkOrder.Draw(draw);
    return true;
}
