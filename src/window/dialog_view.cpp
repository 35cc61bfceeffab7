/*
 * Drives the six views that form the status window. Initialize comes first, because it hands the
 * window to the views and measures the frame that Relayout adds to their heights. ChangeDialogType
 * then sets which views are shown and enabled, and finishes with Relayout and ShowByType.
 * SetViewStatus passes each status to the views, lays them out again if the message band changed
 * height, and updates the caption or the buttons. The dialog type and the two button numbers are
 * the shared state that steers caption, system menu and button texts.
 */
#include "window/dialog_view.h"

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "status/printer_status.h"
#include "window/controls/control_classes.h"
#include "window/detail_host.h"
#include "window/progress_info.h"

// The array order is the stacking order from top to bottom in Relayout and the order of asking in
// DrawItem. The pointers refer to this object's own members, so a copied array would still point
// at the old object's views.
CDialogView::CDialogView()
    : m_Views{&m_MessageView, &m_ProgressView, &m_SupportView,
              &m_InkTankView, &m_ButtonView,   &m_TipView} {}

bool CDialogView::RegisterControls(HMODULE module) {
    return RegisterInkMeterClasses(module);
}

bool CDialogView::Initialize(HWND window, HMODULE module, const std::wstring& datFile,
                             const std::wstring& modelId, IDetailHost* host) {
    TraceScope trace(L"CDialogView::Initialize");
    m_hWnd = window;
    m_hModule = module;
    m_pHost = host;
    if (host != nullptr) m_InkTankView.SetPrinterName(host->PrinterName());
    ViewFiles files{datFile, modelId};
    for (CViewBase* view : m_Views) {
        if (!view->Initialize(window, module, files)) {
            trace.Write(L"view initialisation failed\n");
            return false;
        }
    }
    // Tips are on unless a stored value of 0 is read; a missing host, key or value leaves 1.
    DWORD displayTips = 1;
    if (host != nullptr && !host->PrinterKey().empty()) {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, host->PrinterKey(), false))
            displayTips = key.ReadDword(regnames::kDisplayTips, 1);
    }
    m_TipView.SetDisplayTips(displayTips != 0);

    RECT rc = {};
    RECT client = {};
    GetWindowRect(window, &rc);
    GetClientRect(window, &client);
    // Mapping the client origin to the screen splits the frame into top and bottom. With the
    // window from y 100 to 500, the client origin at 131 and a client height of 361, the caption
    // part is 31 and the bottom frame 400 - 361 - 31 = 8.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    m_nWidth = rc.right - rc.left;
    m_nCaptionHeight = origin.y - rc.top;
    m_nFrameHeight = (rc.bottom - rc.top) - client.bottom - m_nCaptionHeight;
    m_nMainButton = kDefaultMainButton;
    m_nSubButton = 0;
    return true;
}

void CDialogView::End() {
    for (CViewBase* view : m_Views) view->End();
}

bool CDialogView::DrawItem(UINT control, const DRAWITEMSTRUCT* draw) {
    for (CViewBase* view : m_Views) {
        if (view->DrawItem(control, draw)) return true;
    }
    return false;
}

void CDialogView::SetHtmlViewer(bool present) {
    m_bHtmlViewer = present;
    m_SupportView.SetHtmlViewer(present);
}

void CDialogView::SetSupportLink(bool present) {
    m_bSupportLink = present;
    m_SupportView.SetSupportLink(present);
}

void CDialogView::SetInkTankViewCtrl(bool enabled) {
    m_bInkTankViewCtrl = enabled;
    m_SupportView.SetInkTankViewCtrl(enabled);
}

void CDialogView::SetInkTankViewState(bool shown) {
    // Only the flag and the support view change here. The ink band follows at the next
    // ChangeDialogType, which does not return early while the band's visibility differs from this
    // flag.
    m_bInkTankViewState = shown;
    m_SupportView.SetInkTankViewState(shown);
    m_SupportView.SetInkTankViewCtrlButtonText();
}

void CDialogView::SetInkOrderLink(bool available) {
    m_ProgressView.SetInkOrderLink(available);
    m_ButtonView.SetInkOrderLink(available);
}

void CDialogView::SetInkOrderText(const std::wstring& text) {
    m_ProgressView.SetInkOrderText(text);
    m_ButtonView.SetInkOrderText(text);
}

void CDialogView::SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) {
    TraceScope trace(L"CDialogView::SetViewStatus");
    int messageBefore = 0;
    // Measured before the views take the new status, so that the layout is redone only when the
    // message height really changed.
    m_MessageView.GetSize(nullptr, &messageBefore);
    for (int i = 0; i < kViews; ++i) {
        trace.Write(L"CDialogView::SetViewStatus %d start\n", i);
        m_Views[static_cast<size_t>(i)]->SetViewStatus(status, info);
        trace.Write(L"CDialogView::SetViewStatus %d exit\n", i);
    }
    // The detail message band follows the length of its message.
    int messageAfter = 0;
    m_MessageView.GetSize(nullptr, &messageAfter);
    // Type 0 means that ChangeDialogType has not yet set up the bands, and a hidden message band
    // adds no height, so neither case needs a layout.
    if (messageAfter != messageBefore && m_MessageView.IsVisible() && m_iDialogType != 0)
        Relayout();
    if (m_iDialogType == VRO_DLGTYPE_PROGRESS) {
        // Rewriting the plain caption first removes the percentage put there by the previous
        // status; otherwise the prefixes would pile up.
        SetCaption();
        const PMJobRecord* record = info != nullptr ? info->GetValidProgressData() : nullptr;
        if (IsIconic(m_hWnd) && record != nullptr && record->dwProgressMax != 0) {
            wchar_t prefix[32] = {};
            // The product is formed in 64 bits, since a 32-bit one would overflow once progress
            // passes 42,949,672. For example, 50,000,000 of 200,000,000 gives "(25%) ".
            _snwprintf(prefix, 31, L"(%d%%) ",
                       static_cast<int>(static_cast<unsigned long long>(record->dwProgress) * 100 /
                                        record->dwProgressMax));
            int length = GetWindowTextLengthW(m_hWnd);
            // The extra character takes the terminator that GetWindowTextW writes; the resize
            // below drops it again.
            std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
            GetWindowTextW(m_hWnd, caption.data(), length + 1);
            caption.resize(static_cast<size_t>(length));
            SetWindowTextW(m_hWnd, (prefix + caption).c_str());
        }
    } else if (m_iDialogType == VRO_DLGTYPE_POPUP || m_iDialogType == VRO_DLGTYPE_DETAIL) {
        UpdateButtonCondition(status);
    }
}

void CDialogView::UpdateButtonCondition(const CPrinterStatus* status) {
    if (status == nullptr) return;
    int main = status->StatusInfo()[kColMainButton];
    int sub = status->StatusInfo()[kColSubButton];
    // In the detail type 1601 and 1612 become the default button, and so does 1606 when Cancel is
    // 0. In the pop-up type the numbers pass unchanged.
    if (m_iDialogType == VRO_DLGTYPE_DETAIL) {
        if (main == 1601 || main == 1612) main = kDefaultMainButton;
        if (main == 1606 && status->StatusData().Cancel == 0) main = kDefaultMainButton;
    }
    // Compared after the substitution, so a status that maps to the buttons already shown touches
    // neither their texts nor the close item.
    if (main == m_nMainButton && sub == m_nSubButton) return;
    TraceScope trace(L"CDialogView::UpdateButtonCondition");
    trace.Write(L"Button Condition Change\n");
    m_ButtonView.SetButtonTexts(main, sub);
    m_nMainButton = main;
    m_nSubButton = sub;
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    // Closing is allowed only with the default main button. SetSystemMenu applies the same rule,
    // so the two must change together.
    if (menu != nullptr)
        EnableMenuItem(menu, SC_CLOSE,
                       MF_BYCOMMAND | (main == kDefaultMainButton ? MF_ENABLED : MF_GRAYED));
}

void CDialogView::SetCaption() {
    std::wstring printer = m_pHost != nullptr ? m_pHost->PrinterName() : L"";
    std::wstring port = m_pHost != nullptr ? m_pHost->PortName() : L"";
    std::wstring caption;
    if (m_iDialogType == VRO_DLGTYPE_PROGRESS) {
        if (!printer.empty()) caption = printer + L" - ";
        caption += port;
    } else {
        // The port stands in when the printer has no name.
        caption = LoadResString(IDS_STATUS_CAPTION, m_hModule) + L" : " +
                  (printer.empty() ? port : printer);
    }
    SetWindowTextW(m_hWnd, caption.c_str());
}

void CDialogView::SetSystemMenu(int type) {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    bool progress = type == VRO_DLGTYPE_PROGRESS || type == VRO_DLGTYPE_HIDEPROGRESS;
    if (menu != nullptr) {
        bool close = !progress && m_nMainButton == kDefaultMainButton;
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (close ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (progress ? MF_ENABLED : MF_GRAYED));
    }
    LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    LONG_PTR wanted = progress ? (style | WS_MINIMIZEBOX) : (style & ~WS_MINIMIZEBOX);
    if (wanted != style) {
        // Windows caches the frame, so the new style shows only after the SetWindowPos call with
        // SWP_FRAMECHANGED.
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, wanted);
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

int CDialogView::ChangeDialogType(int type) {
    TraceScope trace(L"CDialogView::ChangeDialogType");
    int previous = m_iDialogType;
    // A repeated type is skipped unless the ink band's visibility differs from the wanted state;
    // this lets the user's ink switch take effect without a change of type.
    if (type == m_iDialogType && m_InkTankView.IsVisible() == m_bInkTankViewState) return previous;
    // Stored before SetCaption, which picks the caption's form from it.
    m_iDialogType = type;
    SetCaption();

    struct Setup {
        int mode;       // message view mode
        bool message;   // shown and enabled
        bool progress;  // shown
        bool progressEnabled;
        int state;  // support, ink tank and button view state
        bool buttons;
        bool tips;
        bool enabled;  // support, ink tank and tip views
    };
    // Starts without values, so each case must fill the whole struct. The default case also takes
    // VRO_DLGTYPE_CLOSE and sets it up like the detail type.
    Setup setup;
    switch (type) {
        case VRO_DLGTYPE_POPUP:
            trace.Write(L"Dialog type : VRO_DLGTYPE_POPUP\n");
            setup = {1, true, false, false, 1, true, false, true};
            break;
        case VRO_DLGTYPE_PROGRESS:
            trace.Write(L"Dialog type : VRO_DLGTYPE_PROGRESS\n");
            setup = {1, false, true, true, 3, false, true, true};
            break;
        case VRO_DLGTYPE_HIDEPROGRESS:
            trace.Write(L"Dialog type : VRO_DLGTYPE_HIDEPROGRESS\n");
            setup = {1, false, true, false, 4, false, true, false};
            break;
        default:
            trace.Write(L"Dialog type : VRO_DLGTYPE_DETAIL\n");
            // The same substitution as in UpdateButtonCondition, made before the button texts and
            // the system menu are set from this number.
            if (m_nMainButton == 1601) m_nMainButton = kDefaultMainButton;
            setup = {2, true, false, false, 2, true, false, true};
            break;
    }
    m_MessageView.SetMode(setup.mode);
    m_MessageView.ShowWindow(setup.message);
    m_MessageView.Enable(setup.message);
    m_ProgressView.ShowWindow(setup.progress);
    m_ProgressView.Enable(setup.progressEnabled);
    m_SupportView.SetState(setup.state);
    m_SupportView.ShowWindow(true);
    m_SupportView.Enable(setup.enabled);
    // The progress window shows the ink only when the user asked for it.
    m_InkTankView.SetState(type == VRO_DLGTYPE_PROGRESS ? 1 : setup.state);
    m_InkTankView.ShowWindow(type == VRO_DLGTYPE_PROGRESS ? m_bInkTankViewState : true);
    m_InkTankView.Enable(setup.enabled);
    m_ButtonView.SetState(setup.state);
    // The button numbers are not updated during the progress types, so on return the view starts
    // with the last ones kept.
    if (setup.buttons) m_ButtonView.SetButtonTexts(m_nMainButton, m_nSubButton);
    m_ButtonView.ShowWindow(setup.buttons);
    m_ButtonView.Enable(setup.buttons);
    m_TipView.ShowWindow(setup.tips);
    m_TipView.Enable(setup.tips && setup.enabled);
    SetSystemMenu(type);

    // A minimised window reports a placeholder rectangle, and Relayout takes the width from it, so
    // the window is restored first.
    if (IsIconic(m_hWnd)) ShowWindow(m_hWnd, SW_RESTORE);
    if (type != VRO_DLGTYPE_DETAIL && m_pHost != nullptr) m_pHost->CloseCartridgeInfo();
    // Runs after the visibility of the views is set, because it skips hidden ones, and before
    // ShowByType, so the window appears at its final height.
    Relayout();
    ShowByType(type);
    if (type != VRO_DLGTYPE_PROGRESS) m_ButtonView.SetDefaultFocus();
    return previous;
}

void CDialogView::Relayout() {
    int y = 0;
    for (CViewBase* view : m_Views) {
        // Hidden views take no space: visible heights of 80, 120 and 40 are placed at 0, 80 and
        // 200, and y ends at 240. With a caption part of 31 and a bottom frame of 8 the window
        // becomes 279 high.
        if (!view->IsVisible()) continue;
        view->Move(0, y);
        int height = 0;
        view->GetSize(nullptr, &height);
        y += height;
    }
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, m_nCaptionHeight + y + m_nFrameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDialogView::ShowByType(int type) {
    // While this flag is false, type changes still set up the views but leave the window's own
    // visibility alone.
    if (!m_bWindowShown) return;
    if (type == 0) type = m_iDialogType;
    switch (type) {
        case VRO_DLGTYPE_PROGRESS:
            ShowWindow(m_hWnd, SW_SHOWNA);
            // Going topmost and straight back raises the window above the others without
            // activating it or keeping it on top, so a starting print job does not take the
            // keyboard focus.
            SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case VRO_DLGTYPE_HIDEPROGRESS:
            ShowWindow(m_hWnd, SW_HIDE);
            break;
        default:
            // Unlike the progress type, these types bring the window to the foreground for the
            // user to act on.
            SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
            SetForegroundWindow(m_hWnd);
            break;
    }
}
