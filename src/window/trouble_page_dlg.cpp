#include "window/trouble_page_dlg.h"

#include <vector>

#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "window/base/window_dpi.h"

namespace {
// Posted by OnInitDialog to this same dialog when loading fails; DialogProc answers it by ending
// with -1.
constexpr UINT WM_END_AT_ONCE = WM_APP + 0x52;
}

INT_PTR RunTroublePages(HMODULE resModule, HWND owner, HRSRC pages) {
    CTroublePageDlg dialog(resModule, pages);
    return dialog.DoModal(owner);
}

CTroublePageDlg::CTroublePageDlg(HMODULE resModule, HRSRC pages)
    : CModalDialog(IDD_TROUBLE_PAGES, resModule), m_hPages(pages) {}

bool CTroublePageDlg::Load() {
    if (m_hPages == nullptr) return false;
    HGLOBAL loaded = LoadResource(m_hResModule, m_hPages);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return false;
    return ParseTroublePages(static_cast<const uint8_t*>(data),
                             SizeofResource(m_hResModule, m_hPages), &m_Pages);
}

// Callers pass enable as false for a button they hide, because a hidden but enabled button could
// still be reached through its keyboard mnemonic.
void CTroublePageDlg::ShowButton(int id, bool show, bool enable) {
    HWND button = GetDlgItem(m_hWnd, id);
    EnableWindow(button, enable ? TRUE : FALSE);
    ShowWindow(button, show ? SW_SHOWNA : SW_HIDE);
}

void CTroublePageDlg::ShowPage(size_t page) {
    // An index past the end changes nothing, so the next command can pass m_nPage + 1 unchecked.
    if (page >= m_Pages.pages.size()) return;
    m_nPage = page;
    const TroublePage& p = m_Pages.pages[page];

    const std::wstring text = LoadResString(p.wTextId, m_hResModule);
    SetDlgItemTextW(m_hWnd, IDC_TS_TEXT, text.c_str());

    // Pictures the module lacks are left out; a page without any shows its text alone.
    std::vector<UINT> frames;
    // The pictures have consecutive resource ids: first picture 500 with a count of 3 gives 500,
    // 501 and 502.
    for (uint16_t i = 0; i < p.wPictureCount; ++i) frames.push_back(p.wFirstPicture + i);
    HWND picture = GetDlgItem(m_hWnd, IDC_TS_PICTURE);
    if (!frames.empty() && m_Picture.SetFrames(frames)) {
        m_Picture.Start(kPicturePeriod);
        ShowWindow(picture, SW_SHOWNA);
    } else {
        m_Picture.Stop();
        ShowWindow(picture, SW_HIDE);
    }

    const bool ok = (p.wFlags & kTsPageOk) != 0;
    const bool next = (p.wFlags & kTsPageNext) != 0;
    // The buttons must lead somewhere: no previous on the first page, no next on the last.
    const bool hasPrevious = page > 0;
    const bool hasNext = page + 1 < m_Pages.pages.size();
    ShowButton(IDC_TS_PREVIOUS, true, (p.wFlags & kTsPagePrevious) != 0 && hasPrevious);
    ShowButton(IDC_TS_CLOSE, (p.wFlags & kTsPageClose) != 0, (p.wFlags & kTsPageClose) != 0);
    // The next flag wins when a page carries both flags. With neither flag, next stays visible but
    // greyed and OK is hidden.
    if (next) {
        ShowButton(IDC_TS_NEXT, true, hasNext);
        ShowButton(IDOK, false, false);
    } else if (ok) {
        ShowButton(IDOK, true, true);
        ShowButton(IDC_TS_NEXT, false, false);
        SendMessageW(m_hWnd, DM_SETDEFID, IDOK, 0);
        SetFocus(GetDlgItem(m_hWnd, IDOK));
    } else {
        ShowButton(IDC_TS_NEXT, true, false);
        ShowButton(IDOK, false, false);
    }
    if (next && hasNext) {
        SendMessageW(m_hWnd, DM_SETDEFID, IDC_TS_NEXT, 0);
        // Only the first page puts the focus on next; later pages leave it on the button the user
        // pressed, as long as that one is still usable.
        if (page == 0) SetFocus(GetDlgItem(m_hWnd, IDC_TS_NEXT));
    }
    // A button that was pressed may be gone on the new page: the focus moves on.
    HWND focus = GetFocus();
    if (focus == nullptr || !IsWindowEnabled(focus) || !IsWindowVisible(focus)) {
        // The first button that is both visible and enabled gets the focus, so the order of this
        // list is the order of preference.
        for (int id : {IDC_TS_NEXT, IDOK, IDC_TS_PREVIOUS, IDC_TS_CLOSE}) {
            HWND button = GetDlgItem(m_hWnd, id);
            if (IsWindowEnabled(button) && IsWindowVisible(button)) {
                SetFocus(button);
                break;
            }
        }
    }
}

BOOL CTroublePageDlg::OnInitDialog() {
    TraceScope trace(L"CTroublePageDlg::OnInitDialog");
    if (!Load()) {
        trace.Write(L"Trouble page resource not loaded\n");
        PostMessageW(m_hWnd, WM_END_AT_ONCE, 0, 0);
        return TRUE;
    }
    SetWindowTextW(m_hWnd, reinterpret_cast<const wchar_t*>(m_Pages.title.c_str()));
    HWND picture = GetDlgItem(m_hWnd, IDC_TS_PICTURE);
    SetWindowPos(picture, nullptr, 0, 0, ScaleForWindow(m_hWnd, kPictureWidth),
                 ScaleForWindow(m_hWnd, kPictureHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_Picture.Attach(picture, nullptr, m_hResModule);
    ShowPage(0);
    return FALSE;  // the focus is set by the page
}

INT_PTR CTroublePageDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_END_AT_ONCE:
            End(-1);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_TS_PREVIOUS:
                    if (m_nPage > 0) ShowPage(m_nPage - 1);
                    return TRUE;
                case IDC_TS_NEXT:
                    ShowPage(m_nPage + 1);
                    return TRUE;
                case IDC_TS_CLOSE:
                    End(IDCANCEL);
                    return TRUE;
            }
            break;
        case WM_CLOSE:
            End(IDCANCEL);
            return TRUE;
        case WM_DESTROY:
            // The parent gets WM_DESTROY before its children are destroyed, so the picture control
            // still exists when it is detached.
            m_Picture.Detach();
            break;
    }
    return CModalDialog::DialogProc(msg, wParam, lParam);
}
