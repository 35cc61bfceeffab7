/*
 * Ties a dialog window to its C++ object and routes its messages to virtual methods. The creating
 * call passes the object as the WM_INITDIALOG parameter; SetUp then stores it in DWLP_USER,
 * replaces the font and centres the window before DialogProc sees that message. Later messages
 * find the object through DWLP_USER until WM_NCDESTROY cuts the link.
 */
#include "window/base/dialog_base.h"

#include <cwchar>

#include "window/base/window_dpi.h"

namespace {
int g_dbcsForTest = -1;

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}
}  // namespace

CDialogBase::CDialogBase(UINT idTemplate, HINSTANCE resModule)
    : m_nTemplate(idTemplate), m_hResModule(resModule) {}

CDialogBase::~CDialogBase() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // Cuts the link first, so that the messages sent by DestroyWindow do not reach virtual
        // methods of an object already half destroyed.
        SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
        DestroyWindow(m_hWnd);
    }
}

void CDialogBase::SetDoubleByteSystemForTest(int dbcs) {
    g_dbcsForTest = dbcs;
}

bool CDialogBase::IsDoubleByteSystem() {
    if (g_dbcsForTest >= 0) return g_dbcsForTest != 0;
    return GetSystemMetrics(SM_DBCSENABLED) != 0;
}

bool CDialogBase::DisableOwner(HWND owner) {
    m_hOwner = owner;
    // An owner that was already disabled gives false, so the caller does not enable a window that
    // something else had disabled.
    if (owner == nullptr || !IsWindowEnabled(owner)) return false;
    EnableWindow(owner, FALSE);
    return true;
}

INT_PTR CALLBACK CDialogBase::StaticDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CDialogBase*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (msg == WM_INITDIALOG && self == nullptr) {
        self = reinterpret_cast<CDialogBase*>(lParam);
        if (self == nullptr) return -1;
        self->SetUp(hwnd);
    }
    if (self == nullptr) return -1;
    INT_PTR result = self->DialogProc(msg, wParam, lParam);
    // The last message of the window. DialogProc has handled it with the handle still set, and the
    // object is used afterwards, so a handler must not delete it here.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
    }
    return result;
}

void CDialogBase::SetUp(HWND hwnd) {
    m_hWnd = hwnd;
    OnAttach();
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    ReplaceFont();
    // Children keep their own font setting, so each must be told; without a replacement they keep
    // the template's font.
    if (m_font) EnumChildWindows(hwnd, SetFontOnChild, reinterpret_cast<LPARAM>(m_font.get()));
    Centre();
}

// Double-byte systems draw the old bitmap faces badly; the default GUI font replaces them.
void CDialogBase::ReplaceFont() {
    if (!IsDoubleByteSystem()) return;
    auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    LOGFONTW dialogLog = {};
    if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof(dialogLog), &dialogLog) == 0) return;
    if (_wcsicmp(dialogLog.lfFaceName, L"MS Sans Serif") != 0 &&
        _wcsicmp(dialogLog.lfFaceName, L"Helv") != 0)
        return;

    HGDIOBJ base = GetStockObject(DEFAULT_GUI_FONT);
    if (base == nullptr) base = GetStockObject(SYSTEM_FONT);
    LOGFONTW log = {};
    if (base == nullptr || GetObjectW(base, sizeof(log), &log) == 0) return;

    const int dpi = GetWindowDpi(m_hWnd);
    int height = dialogLog.lfHeight < 0 ? -dialogLog.lfHeight : dialogLog.lfHeight;
    int points = MulDiv(height, 72, dpi);
    // Keeps the dialog's point size: a height of -16 at 96 dots per inch is 12 points and gives
    // -16 again. At 8 points the stock font's own height stays.
    if (points != 8) log.lfHeight = -MulDiv(points, dpi, 72);

    m_font.reset(CreateFontIndirectW(&log));
    if (m_font) SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
}

void CDialogBase::Centre() {
    RECT rc = {};
    if (!GetWindowRect(m_hWnd, &rc)) return;
    // Centres on the primary screen, whatever monitor the owner is on: 1920 wide with a dialog of
    // 400 gives 760.
    int left = (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER;
    if (!ActivateOnCentre()) flags |= SWP_NOACTIVATE;
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, flags);
}

INT_PTR CDialogBase::DialogProc(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                OnOK();
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return TRUE;
            }
            break;
        case WM_DESTROY:
            // Runs only if a derived DialogProc passes the message on; otherwise the font lives
            // until the object ends.
            m_font.reset();
            break;
    }
    return FALSE;
}
