/*
 * Fills the message band from the status record and lays out its controls for the current mode.
 * Initialize stores the template rectangles, and Arrange starts from those on every call, so
 * repeated mode changes never add up shifts. A new status first puts its texts and picture into
 * the controls; in detail mode Arrange then measures those texts, and GetSize reports the
 * resulting height. Initialize has to run before SetMode, because Arrange works on the stored
 * rectangles and the controls.
 */
#include "window/message_view.h"

#include <algorithm>
#include <utility>

#include "config/res_string.h"
#include "resource_ids.h"
#include "status/printer_status.h"
#include "window/base/dpi_scale.h"
#include "window/base/scaled_icon.h"
#include "window/base/window_dpi.h"

namespace {
// GetWindowRect answers in screen coordinates; mapping the rectangle as two points turns it into
// the dialog's client coordinates, which SetWindowPos expects for a child.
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
    m_Picture.Attach(Item(IDC_STATUS_PICTURE), m_hBitmapModule, module);
    m_Fixed.Attach(Item(IDC_MSG_FIXED_PICTURE), m_hBitmapModule, module);
    m_Fixed.SetFrames({IDB_BRAND});
    // The template's icon comes in the system's icon size; the window's own resolution may be
    // another. The control takes the new icon's size before the layout reads it.
    m_TroubleIcon.reset(SetStaticIconForWindow(Item(IDC_TROUBLE_ICON), module, IDI_TROUBLE, 32));
    const std::pair<RECT*, int> rects[] = {
        {&m_rcTitle, IDC_STATUS_TITLE},       {&m_rcMessage, IDC_STATUS_MESSAGE},
        {&m_rcFixed, IDC_MSG_FIXED_PICTURE},  {&m_rcPicture, IDC_STATUS_PICTURE},
        {&m_rcTroubleIcon, IDC_TROUBLE_ICON}, {&m_rcTroubleButton, IDC_TROUBLE_SHOOT_BTN}};
    for (const auto& [rect, id] : rects) {
        *rect = ChildRect(dialog, Item(id));
        // Arrange adds m_ptLast.y back when placing. With an offset of 100, a control at 112 is
        // stored as 12, and lands at 52 once the offset is 40.
        OffsetRect(rect, 0, -m_ptLast.y);
    }

    // The title uses the face of its own control at 12 points.
    LOGFONTW log = {};
    auto font = reinterpret_cast<HFONT>(SendMessageW(Item(IDC_STATUS_TITLE), WM_GETFONT, 0, 0));
    // A control that was never given a font answers null; GetObjectW needs a real font to fill the
    // description the title font is built from.
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(font, sizeof(log), &log);
    log.lfHeight = FontHeightForPoints(12, GetWindowDpi(dialog));
    log.lfWeight = FW_BOLD;
    m_TitleFont.reset(CreateFontIndirectW(&log));
    // The control does not own the font it is given, so m_TitleFont must keep it alive while the
    // title uses it.
    SendMessageW(Item(IDC_STATUS_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(m_TitleFont.get()),
                 FALSE);
    return true;
}

void CMessageView::End() {
    m_Picture.Stop();
}

bool CMessageView::SetMode(int mode) {
    if (mode < 0 || mode > kMaxMode) return false;
    // Set before the two calls below: Arrange and IsControlShown both read m_nMode. A mode out of
    // range has already returned, leaving the old layout in place.
    m_nMode = mode;
    if (mode == kModeDetail) m_Picture.Stop();
    Arrange();
    ApplyControls();
    return true;
}

int CMessageView::TextHeight(int control, int width) const {
    HWND item = Item(control);
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    // An empty text is measured as a blank, which gives the height of one line.
    if (text.empty()) text = L" ";
    UniqueDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return 0;
    // A fresh memory DC holds the system font, so the control's own font is selected to break
    // lines where the control does.
    ScopedSelect font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(item, WM_GETFONT, 0, 0)));
    RECT rc = {0, 0, width, 0};
    DrawTextW(dc.get(), text.c_str(), -1, &rc,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return rc.bottom;
}

// Detail mode gives the status picture's place to the texts: the brand goes to the top right,
// title and message fill the left, the trouble-shooting offer follows the message, and the band
// ends below the last of them, so no empty space is left in the band.
void CMessageView::Arrange() {
    RECT title = m_rcTitle;
    RECT message = m_rcMessage;
    RECT fixed = m_rcFixed;
    RECT icon = m_rcTroubleIcon;
    RECT button = m_rcTroubleButton;
    if (m_nMode == kModeDetail) {
        RECT units = {7, 4, 0, 0};
        MapDialogRect(m_hDialog, &units);
        // 7 by 4 dialog units converted to pixels, so the spacing follows the dialog's font.
        const int margin = units.left;
        const int gap = units.top;
        RECT actual = ChildRect(m_hDialog, Item(IDC_MSG_FIXED_PICTURE));
        const int fixedWidth = actual.right - actual.left;
        const int fixedHeight = actual.bottom - actual.top;
        fixed = {m_rcBand.right - margin - fixedWidth, m_rcTitle.top, m_rcBand.right - margin,
                 m_rcTitle.top + fixedHeight};
        title.left = message.left = m_rcPicture.left;
        title.right = message.right = fixed.left - gap;
        const int lines = TextHeight(IDC_STATUS_MESSAGE, message.right - message.left);
        // Height of the text, but at least 1 and at most the template's. With a template height of
        // 80, a text of 30 gets 30 and one of 120 gets 80.
        message.bottom =
            message.top + std::clamp<int>(lines, 1, m_rcMessage.bottom - m_rcMessage.top);
        const int below = std::max(message.bottom, fixed.bottom) + gap;
        OffsetRect(&icon, m_rcPicture.left - icon.left, below - icon.top);
        // Relies on the icon having been moved already. The button is centred on it vertically:
        // with below at 66, an icon 32 high and a button 24 high, its top is 66 + 4 = 70.
        OffsetRect(
            &button, icon.right + gap - button.left,
            below + ((icon.bottom - icon.top) - (button.bottom - button.top)) / 2 - button.top);
        // Hidden trouble controls take no room. With a message ending at 60, a brand ending at 48
        // and a gap of 6, below is 66, last is 60 again, and the margin is added to that.
        const int last = m_bTrouble ? std::max(icon.bottom, button.bottom) : below - gap;
        m_nDetailHeight = last + margin;
    }
    for (const auto& [rect, id] : {std::pair<RECT, int>{title, IDC_STATUS_TITLE},
                                   {message, IDC_STATUS_MESSAGE},
                                   {icon, IDC_TROUBLE_ICON},
                                   {button, IDC_TROUBLE_SHOOT_BTN}}) {
        RECT placed = rect;
        OffsetRect(&placed, 0, m_ptLast.y);
        PlaceChild(Item(id), placed);
    }
    // The brand keeps the size of its bitmap.
    SetWindowPos(Item(IDC_MSG_FIXED_PICTURE), nullptr, fixed.left, fixed.top + m_ptLast.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMessageView::GetSize(int* width, int* height) const {
    CViewBase::GetSize(width, height);
    // Until Arrange has measured the band in detail mode, the base class's height stands.
    if (height != nullptr && m_nMode == kModeDetail && m_nDetailHeight > 0)
        *height = m_nDetailHeight;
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

// Entry 1 names the picture and entry 4 the overlay, which is used only if entry 5 is not zero.
// Entry 3 is the value for Start, with 0 replaced by 750.
void CMessageView::SetPicture(const std::array<int32_t, kPictureColumns>& row) {
    UINT pictureId = row[1] > 0 ? static_cast<UINT>(row[1]) : kDefaultPicture;
    if (!m_Picture.SetFrames({pictureId})) m_Picture.SetFrames({kDefaultPicture});
    bool animated = row[5] != 0 && row[4] > 0;
    m_Picture.SetOverlay(animated ? static_cast<UINT>(row[4]) : 0, 4, 4, 32, true);
    // Runs only while the picture can be seen. Hiding the band or entering detail mode stops it,
    // and the next status decides anew.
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
    // Unchanged text is not written again, which spares the control a needless repaint.
    if (message != m_strMessage) {
        m_strMessage = message;
        SetWindowTextW(Item(IDC_STATUS_MESSAGE), message.c_str());
    }
    SetTitle(static_cast<UINT>(status->StatusInfo()[kColTitleID]));
    SetPicture(status->Picture());
    bool trouble = status->GetTroubleDialogInfo(nullptr) != kTroubleNone;
    if (trouble != m_bTrouble) {
        m_bTrouble = trouble;
        ApplyControls();
    }
    // Comes last because the height depends on the message now in the control and on m_bTrouble.
    if (m_nMode == kModeDetail) Arrange();
}
