#include "window/message_view.h"

#include "config/res_string.h"
#include "resource_ids.h"
#include "status/printer_status.h"

namespace {
RECT ChildRect(HWND dialog, HWND item) {
    RECT rc = {};
    GetWindowRect(item, &rc);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void PlaceChild(HWND item, const RECT& rc) {
    SetWindowPos(item, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

const std::vector<int>& CMessageView::Controls() const {
    static const std::vector<int> ids = {
        IDC_MSG_FIXED_PICTURE, IDC_STATUS_PICTURE,    IDC_STATUS_MESSAGE, IDC_STATUS_TITLE,
        IDC_TROUBLE_ICON,      IDC_TROUBLE_SHOOT_BTN, IDC_POPUP_NOTE};
    return ids;
}

int CMessageView::MarkerId() const {
    return IDC_MARK_MESSAGE;
}

bool CMessageView::Initialize(HWND dialog, HMODULE module, const ViewFiles& files) {
    if (!CViewBase::Initialize(dialog, module, files)) return false;
    // Kept relative to the band's top so that the modes can be applied wherever it is.
    m_rcTitle = ChildRect(dialog, Item(IDC_STATUS_TITLE));
    m_rcMessage = ChildRect(dialog, Item(IDC_STATUS_MESSAGE));
    m_rcFixed = ChildRect(dialog, Item(IDC_MSG_FIXED_PICTURE));
    OffsetRect(&m_rcTitle, 0, -m_ptLast.y);
    OffsetRect(&m_rcMessage, 0, -m_ptLast.y);
    OffsetRect(&m_rcFixed, 0, -m_ptLast.y);
    m_Picture.Attach(Item(IDC_STATUS_PICTURE), m_hBitmapModule, module);
    m_Fixed.Attach(Item(IDC_MSG_FIXED_PICTURE), m_hBitmapModule, module);
    m_Fixed.SetFrames({IDB_BRAND});

    // The title uses the face of its own control at 12 points.
    LOGFONTW log = {};
    auto font = reinterpret_cast<HFONT>(SendMessageW(Item(IDC_STATUS_TITLE), WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(font, sizeof(log), &log);
    HDC dc = GetDC(dialog);
    log.lfHeight = -MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(dialog, dc);
    log.lfWeight = FW_BOLD;
    m_TitleFont.reset(CreateFontIndirectW(&log));
    SendMessageW(Item(IDC_STATUS_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(m_TitleFont.get()),
                 FALSE);
    return true;
}

void CMessageView::End() {
    m_Picture.Stop();
}

bool CMessageView::SetMode(int mode) {
    if (mode < 0 || mode > kMaxMode) return false;
    m_nMode = mode;
    RECT title = m_rcTitle;
    RECT message = m_rcMessage;
    if (mode == kModeDetail) {
        // The picture's column goes to the texts; the message ends above the fixed picture.
        title.left = m_rcFixed.left;
        message.left = m_rcFixed.left;
        message.bottom = m_rcFixed.top - 4;
    }
    OffsetRect(&title, 0, m_ptLast.y);
    OffsetRect(&message, 0, m_ptLast.y);
    PlaceChild(Item(IDC_STATUS_TITLE), title);
    PlaceChild(Item(IDC_STATUS_MESSAGE), message);
    if (mode == kModeDetail) m_Picture.Stop();
    ApplyControls();
    return true;
}

bool CMessageView::IsControlShown(int id) const {
    switch (id) {
        case IDC_STATUS_PICTURE:
            return m_nMode != kModeDetail;
        case IDC_POPUP_NOTE:
            return m_nMode == 1;
        case IDC_TROUBLE_ICON:
        case IDC_TROUBLE_SHOOT_BTN:
            return m_bTrouble;
        default:
            return true;
    }
}

bool CMessageView::ShowWindow(bool show) {
    if (!show) m_Picture.Stop();
    return CViewBase::ShowWindow(show);
}

void CMessageView::SetTitle(UINT titleId) {
    std::wstring title = LoadResString(titleId, m_hModule);
    wchar_t current[512] = {};
    GetWindowTextW(Item(IDC_STATUS_TITLE), current, 512);
    if (title != current) SetWindowTextW(Item(IDC_STATUS_TITLE), title.c_str());
}

void CMessageView::SetPicture(const CPrinterStatus& status) {
    const auto& row = status.Picture();
    UINT pictureId = row[1] > 0 ? static_cast<UINT>(row[1]) : kDefaultPicture;
    if (!m_Picture.SetFrames({pictureId})) m_Picture.SetFrames({kDefaultPicture});
    bool animated = row[5] != 0 && row[4] > 0;
    m_Picture.SetOverlay(animated ? static_cast<UINT>(row[4]) : 0, 4, 4, 32, true);
    if (animated && m_bVisible && m_nMode != kModeDetail) {
        m_Picture.Start(row[3] == 0 ? 750 : static_cast<UINT>(row[3]));
    } else {
        m_Picture.Stop();
    }
}

void CMessageView::SetViewStatus(const CPrinterStatus* status, const CProgressInfo*) {
    if (status == nullptr) return;
    std::wstring message;
    status->GetStatusSubMessage(&message);
    if (message != m_strMessage) {
        m_strMessage = message;
        SetWindowTextW(Item(IDC_STATUS_MESSAGE), message.c_str());
    }
    SetTitle(static_cast<UINT>(status->StatusInfo()[kColTitleID]));
    SetPicture(*status);
    bool trouble = status->GetTroubleDialogInfo(nullptr) != kTroubleNone;
    if (trouble != m_bTrouble) {
        m_bTrouble = trouble;
        ApplyControls();
    }
}
