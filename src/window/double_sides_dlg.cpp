/*
 * Shows the reload instruction as a modal window and turns the user's choice, or an interruption,
 * into 1 or 2. OnInitDialog places the window, picks the control that carries the text, fills and
 * frames it, and then asks the meter whether the wait still stands. JudgeRtlRightReading sets
 * m_hTextWnd to the template's control or to a rich edit that replaces it; SetText and
 * FrameTextIfScrolling work on whichever it is, so it has to run before them. m_bFollow is true
 * only from the moment the dialog stays open until End.
 */
#include "window/double_sides_dlg.h"

#include <richedit.h>

#include "config/os_version.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "window/progress_meter.h"
#include "window/window_messages.h"

namespace {
constexpr DWORD kReasonTurnPages = 4;
constexpr int kRichEditTop = 150;

// Going topmost and straight back lifts the window above the others without leaving it pinned
// there. The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
void FlashTopmost(HWND hwnd, UINT extraFlags) {
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | extraFlags;
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}
}  // namespace

int RunDoubleSidesDialog(HMODULE resModule, HWND statusWindow, DWORD reason, CProgressMeter* meter,
                         bool usePrinterName, const std::wstring& name, DWORD jobId) {
    CDoubleSidesDlg dialog(resModule, statusWindow);
    return static_cast<int>(dialog.DoModal(reason, meter, usePrinterName, name, jobId));
}

// Loading RichEd32.Dll registers the "RichEdit" window class that JudgeRtlRightReading creates a
// window of. If the load fails, the handle is null and the text stays in the template's control.
CDoubleSidesDlg::CDoubleSidesDlg(HMODULE resModule, HWND statusWindow)
    : CJobWaitDialog(IDD_DOUBLE_SIDES, resModule, statusWindow),
      m_hRichEdit(LoadLibraryW(L"RichEd32.Dll")) {}

INT_PTR CDoubleSidesDlg::DoModal(DWORD reason, CProgressMeter* meter, bool usePrinterName,
                                 const std::wstring& name, DWORD jobId) {
    // The message handlers use the meter without a null check, so a missing one has to be turned
    // away before the window exists.
    if (meter == nullptr || jobId == 0) return 1;
    INT_PTR result = CJobWaitDialog::DoModal(reason, meter, usePrinterName, name, jobId);
    // Without the dialog nobody turned the paper: the job must not go on to the back sides.
    return result == 1 ? 1 : 2;
}

// Puts the dialog's top left corner on that of the status window, then pushes it back inside the
// screen. With a screen 1024 wide, a dialog 400 wide and a status window at 800, the right edge
// would be 1200, so left becomes 624.
void CDoubleSidesDlg::Place() {
    RECT status = {};
    RECT own = {};
    if (m_hStatusWnd == nullptr || !GetWindowRect(m_hStatusWnd, &status) ||
        !GetWindowRect(m_hWnd, &own)) {
        return;
    }
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int right = GetSystemMetrics(SM_CXFULLSCREEN);
    const int bottom = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    int left = status.left;
    int top = status.top;
    if (left + width > right) left = right - width;
    if (top + height > bottom) top = bottom - height;
    // This comes after the right and bottom limits: a dialog larger than the screen gets a
    // negative position from them, and its top left corner must stay visible.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDoubleSidesDlg::JudgeRtlRightReading() {
    TraceScope trace(L"CDoubleSidesDlg::JudgeRtlRightReading");
    HWND text = GetDlgItem(m_hWnd, IDC_DBSIDE_TEXT);
    m_hTextWnd = text;
    const bool rtlStyle = (GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    const std::wstring instruction = LoadResString(IDS_DBSIDE_INSTRUCTION, m_hResModule);
    // Either sign is enough: the dialog's extended style, or a right-to-left character in the
    // instruction itself.
    if (!rtlStyle && !HasRightToLeftChar(instruction.c_str())) {
        trace.Write(L"Window style is not RTL\n");
        return;
    }
    trace.Write(L"Window style is RTL\n");
    // Set before the early returns below, so m_bRtl can be true while the text is still in the
    // template's control. SetText therefore also compares the window handles.
    m_bRtl = true;
    if (text == nullptr || !m_hRichEdit) return;

    RECT rc = {};
    GetWindowRect(text, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(text, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(text, GWL_EXSTYLE));
    // The rich edit takes over the size and styles of the old control and is centred across the
    // client area: a client width of 400 and a control width of 300 give a left edge of 50.
    HWND rich = CreateWindowExW(
        exStyle | WS_EX_RTLREADING | WS_EX_RIGHT, L"RichEdit", L"DbSideRichEditWnd", style,
        (client.right - width) / 2, kRichEditTop, width, height, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_DBSIDE_RICHEDIT)), m_hResModule, nullptr);
    trace.Write(L"RichEdit old handle = %#x\n",
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(text)));
    // Until this point nothing about the old control has changed, so a failed creation leaves it
    // visible and in use.
    if (rich == nullptr) return;
    ShowWindow(text, SW_HIDE);
    // The edit's font is its character format; the rich edit takes it as its default.
    SendMessageW(rich, WM_SETFONT, SendMessageW(text, WM_GETFONT, 0, 0), FALSE);
    // The mask limits the message to the alignment; other paragraph settings keep their values.
    PARAFORMAT align = {};
    align.cbSize = sizeof(align);
    align.dwMask = PFM_ALIGNMENT;
    align.wAlignment = PFA_RIGHT;
    SendMessageW(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&align));
    m_hTextWnd = rich;
}

void CDoubleSidesDlg::SetText(const std::wstring& text) {
    if (m_bRtl && m_hTextWnd != GetDlgItem(m_hWnd, IDC_DBSIDE_TEXT)) {
        // 1200 is the code page number of UTF-16, which tells the rich edit that the buffer holds
        // wide characters.
        SETTEXTEX how = {ST_DEFAULT, 1200};
        SendMessageW(m_hTextWnd, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                     reinterpret_cast<LPARAM>(text.c_str()));
    } else {
        SetWindowTextW(m_hTextWnd, text.c_str());
    }
}

// A text longer than its window gets a frame and a scroll bar; a short one sits on the face.
void CDoubleSidesDlg::FrameTextIfScrolling() {
    if (m_hTextWnd == nullptr) return;
    RECT client = {};
    GetClientRect(m_hTextWnd, &client);
    // The line count depends on the text and on the control's width, so the text must already be
    // set.
    const LRESULT lines = SendMessageW(m_hTextWnd, EM_GETLINECOUNT, 0, 0);
    HDC dc = GetDC(m_hTextWnd);
    TEXTMETRICW metrics = {};
    {
        // GetTextMetricsW measures the font selected in the DC, which has to be the control's own.
        // The inner block ends the selection before the DC is released.
        ScopedSelect font(dc,
                          reinterpret_cast<HGDIOBJ>(SendMessageW(m_hTextWnd, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &metrics);
    }
    ReleaseDC(m_hTextWnd, dc);
    // Twelve lines of 16 pixels need 192; in a client area 150 high the text scrolls, in one of
    // 192 it does not.
    const bool scrolls = lines * metrics.tmHeight > client.bottom;
    LONG_PTR style = GetWindowLongPtrW(m_hTextWnd, GWL_STYLE);
    LONG_PTR exStyle = GetWindowLongPtrW(m_hTextWnd, GWL_EXSTYLE);
    if (scrolls) {
        style |= WS_BORDER | WS_VSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
    } else {
        style &= ~static_cast<LONG_PTR>(WS_BORDER | WS_VSCROLL);
        exStyle &= ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
    }
    SetWindowLongPtrW(m_hTextWnd, GWL_STYLE, style);
    SetWindowLongPtrW(m_hTextWnd, GWL_EXSTYLE, exStyle);
    // Windows applies changed border styles only when the frame is recalculated, which
    // SWP_FRAMECHANGED asks for.
    SetWindowPos(m_hTextWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ShowScrollBar(m_hTextWnd, SB_VERT, scrolls);
}

void CDoubleSidesDlg::BringForward() {
    // Windows may refuse the foreground to a process the user is not working in; the dialog is
    // then at least raised above the other windows.
    if (!SetForegroundWindow(m_hWnd)) FlashTopmost(m_hWnd, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(m_hWnd, SW_SHOW);
}

BOOL CDoubleSidesDlg::OnInitDialog() {
    TraceScope trace(L"CDoubleSidesDlg::OnInitDialog");
    Place();
    OSVERSIONINFOW version = {};
    QueryOsVersion(&version);
    trace.Write(L"MajorVersion : 0x%08X\n", version.dwMajorVersion);
    if (version.dwMajorVersion >= 5) FlashTopmost(m_hWnd, SWP_NOACTIVATE);

    // The user has to choose: the close box would leave the job waiting with nobody asked.
    EnableMenuItem(GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    JudgeRtlRightReading();
    // The colour answer in DialogProc covers only the template's control, so a rich edit has to be
    // given the face colour by message.
    if (m_hTextWnd != nullptr && m_hTextWnd != GetDlgItem(m_hWnd, IDC_DBSIDE_TEXT)) {
        SendMessageW(m_hTextWnd, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    }

    if (m_dwWaitReason != kReasonTurnPages) {
        EndLater(1);
        return TRUE;
    }
    SetText(LoadResString(IDS_DBSIDE_INSTRUCTION, m_hResModule));
    FrameTextIfScrolling();

    // The notices are taken over before the meter is asked, so a change of the wait after the
    // question reaches this dialog. A failed question ends with 2 and holds the job back; a
    // different reason ends with 1.
    TakeOverNotices();
    DWORD selected = 0;
    if (!m_pMeter->GetWaitReason(&selected)) {
        EndLater(2);
        return TRUE;
    }
    if (selected != kReasonTurnPages) {
        EndLater(1);
        return TRUE;
    }

    // Set this late so that the move made by Place does not drag the status window along.
    m_bFollow = true;
    if (m_Animation.Attach(GetDlgItem(m_hWnd, IDC_DBSIDE_ANIMATION), nullptr, m_hResModule)) {
        m_Animation.SetFrames({IDB_DBSIDE_ANIMATION});
    }
    BringForward();
    Announce();
    return TRUE;
}

void CDoubleSidesDlg::OnMoved() {
    // A visible status window stays where it is; a hidden one takes the dialog's corner and so
    // reappears there.
    if (!m_bFollow || m_hStatusWnd == nullptr || IsWindowVisible(m_hStatusWnd)) return;
    RECT rc = {};
    if (!GetWindowRect(m_hWnd, &rc)) return;
    SetWindowPos(m_hStatusWnd, nullptr, rc.left, rc.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDoubleSidesDlg::DisableButtons() {
    EnableWindow(GetDlgItem(m_hWnd, IDC_DBSIDE_STOP), FALSE);
    EnableWindow(GetDlgItem(m_hWnd, IDC_DBSIDE_CONTINUE), FALSE);
}

// Following stops first, and the animation lets go of its control while the window still exists.
void CDoubleSidesDlg::End(INT_PTR code) {
    m_bFollow = false;
    m_Animation.Detach();
    CJobWaitDialog::End(code);
}

INT_PTR CDoubleSidesDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOVE:
            OnMoved();
            return FALSE;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(m_hWnd, IDC_DBSIDE_TEXT)) {
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
                // For this message a dialog procedure returns the brush itself as its result, not
                // TRUE.
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_DBSIDE_STOP:
                    // The dialog stays until the meter reports the cancelled job.
                    DisableButtons();
                    m_pMeter->CancelJob(m_dwJobId, kCancelReason);
                    return TRUE;
                case IDC_DBSIDE_CONTINUE:
                    DisableButtons();
                    End(1);
                    return TRUE;
                case IDCANCEL:
                    return TRUE;  // no way out without a choice
            }
            break;
        // Greying the menu item does not stop a WM_CLOSE sent by other means. Returning TRUE keeps
        // the default handling from turning it into IDCANCEL.
        case WM_CLOSE:
            return TRUE;
        case WM_WAITDLGERROR:
            End(2);
            return TRUE;
    }
    return CJobWaitDialog::DialogProc(msg, wParam, lParam);
}
