/*
 * Fills three modal offer dialogs from string tables and turns their button presses into dialog
 * results. The shared base sets the texts, brings the window forward and routes WM_COMMAND: it
 * first asks the derived class whether the control ends the dialog, then passes other clicks to
 * OnCheckChanged. The derived classes supply the template, the text table and the end buttons. The
 * caller reads the answer as the control number that DoModal returns.
 */
#include "ordering/kv_promo_dlg.h"

#include <iterator>

#include "config/res_string.h"
#include "resource_ids.h"

namespace {

// The dialogs keep a pointer to these tables, not a copy, so the tables need the static lifetime
// they have here.
const CKvPromoBase::TextItem kPromoItems[] = {
    {IDS_PROMO_TEXT1, IDC_PROMO_TEXT1},   {IDS_PROMO_TEXT2, IDC_PROMO_TEXT2},
    {IDS_PROMO_TEXT3, IDC_PROMO_TEXT3},   {IDS_PROMO_TEXT4, IDC_PROMO_TEXT4},
    {IDS_PROMO_ACCEPT, IDC_PROMO_ACCEPT}, {IDS_PROMO_DECLINE, IDC_PROMO_DECLINE},
    {IDS_PROMO_NOMORE, IDC_PROMO_NOMORE},
};
const CKvPromoBase::TextItem kPromo2_1Items[] = {
    {IDS_PROMO2_1_TEXT2, IDC_PROMO_TEXT2},
    {IDS_PROMO2_1_TEXT3, IDC_PROMO_TEXT3},
    {IDS_PROMO2_1_GOON, IDC_PROMO2_GOON},
};
const CKvPromoBase::TextItem kPromo2_2Items[] = {
    {IDS_PROMO2_2_TEXT1, IDC_PROMO_TEXT1},     {IDS_PROMO2_2_TEXT2, IDC_PROMO_TEXT2},
    {IDS_PROMO2_2_TEXT3, IDC_PROMO_TEXT3},     {IDS_PROMO2_2_ACCEPT, IDC_PROMO_ACCEPT},
    {IDS_PROMO2_2_DECLINE, IDC_PROMO_DECLINE}, {IDS_PROMO2_2_AGREE, IDC_PROMO2_AGREE},
};

}  // namespace

CKvPromoBase::CKvPromoBase(UINT idTemplate, HINSTANCE resModule, const TextItem* items,
                           size_t count, UINT idCaption)
    : CModalDialog(idTemplate, resModule),
      m_pItems(items),
      m_nItems(count),
      m_idCaption(idCaption) {}

BOOL CKvPromoBase::OnInitDialog() {
    for (size_t i = 0; i < m_nItems; ++i) {
        const std::wstring text = LoadResString(m_pItems[i].idString, m_hResModule);
        // An empty string leaves the template's own text in place, so a missing resource does not
        // blank the control.
        if (!text.empty()) SetDlgItemTextW(m_hWnd, m_pItems[i].idControl, text.c_str());
    }
    // 0 means no caption string: both dialogs of the second form pass it and keep their template's
    // title.
    if (m_idCaption != 0) {
        const std::wstring caption = LoadResString(m_idCaption, m_hResModule);
        if (!caption.empty()) SetWindowTextW(m_hWnd, caption.c_str());
    }
    // An offer the user cannot see is no offer: come to the front, or at least on top briefly.
    if (!SetForegroundWindow(m_hWnd)) {
        // Topmost and straight back lifts the window above the ordinary ones without pinning it
        // there; the flags keep its position and size.
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return TRUE;
}

INT_PTR CKvPromoBase::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        const int id = LOWORD(wParam);
        // Asked before the general click branch, which would otherwise take the end buttons for
        // check boxes.
        if (IsEndButton(id)) {
            End(id);
            return TRUE;
        }
        if (HIWORD(wParam) == BN_CLICKED && id != IDOK && id != IDCANCEL) {
            OnCheckChanged(id);
            return TRUE;
        }
        // Enter has no default action here: an offer is answered with its own buttons.
        if (id == IDOK) return TRUE;
    }
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

CKvPromoDlg::CKvPromoDlg(HINSTANCE resModule)
    : CKvPromoBase(IDD_KVPROMO, resModule, kPromoItems, std::size(kPromoItems), IDS_PROMO_CAPTION) {
}

bool CKvPromoDlg::IsEndButton(int id) const {
    return id == IDC_PROMO_ACCEPT || id == IDC_PROMO_DECLINE;
}

void CKvPromoDlg::OnCheckChanged(int id) {
    if (id == IDC_PROMO_NOMORE) {
        // Stored while the dialog is up, because KvPromoMsgDlg asks for it after DoModal has
        // returned.
        m_bNoMore = IsDlgButtonChecked(m_hWnd, IDC_PROMO_NOMORE) == BST_CHECKED;
    }
}

CKvPromo2_1Dlg::CKvPromo2_1Dlg(HINSTANCE resModule)
    : CKvPromoBase(IDD_KVPROMO2_1, resModule, kPromo2_1Items, std::size(kPromo2_1Items), 0) {}

bool CKvPromo2_1Dlg::IsEndButton(int id) const {
    return id == IDC_PROMO2_GOON;
}

CKvPromo2_2Dlg::CKvPromo2_2Dlg(HINSTANCE resModule)
    : CKvPromoBase(IDD_KVPROMO2_2, resModule, kPromo2_2Items, std::size(kPromo2_2Items), 0) {}

BOOL CKvPromo2_2Dlg::OnInitDialog() {
    const BOOL result = CKvPromoBase::OnInitDialog();
    // Runs after the base set-up so that both buttons match the check box from the start, before
    // the first click.
    FollowAgreement();
    return result;
}

// When this rejects a disabled button, DialogProc passes the click to OnCheckChanged, which
// ignores it, and the dialog stays open.
bool CKvPromo2_2Dlg::IsEndButton(int id) const {
    // A disabled button can still be reached by a posted command; it must not count.
    return (id == IDC_PROMO_ACCEPT || id == IDC_PROMO_DECLINE) &&
           IsWindowEnabled(GetDlgItem(m_hWnd, id));
}

void CKvPromo2_2Dlg::OnCheckChanged(int id) {
    if (id == IDC_PROMO2_AGREE) FollowAgreement();
}

void CKvPromo2_2Dlg::FollowAgreement() {
    const BOOL agreed = IsDlgButtonChecked(m_hWnd, IDC_PROMO2_AGREE) == BST_CHECKED;
    EnableWindow(GetDlgItem(m_hWnd, IDC_PROMO_ACCEPT), agreed);
    EnableWindow(GetDlgItem(m_hWnd, IDC_PROMO_DECLINE), agreed);
}
