#include "window/base/modeless_dialog.h"

#include "window/base/thread_dpi_scope.h"

INT_PTR CModelessDialog::Run(HWND owner) {
    if (!CanRun()) return -1;
    // Set before the window is made: a window keeps the awareness it was created with.
    CThreadDpiScope dpi;
    bool reenable = DisableOwner(owner);
    HWND hwnd = CreateDialogParamW(m_hResModule, MAKEINTRESOURCEW(m_nTemplate), owner,
                                   StaticDialogProc, reinterpret_cast<LPARAM>(this));
    INT_PTR code = -1;
    if (hwnd != nullptr) {
        MSG msg;
        BOOL got;
        while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
            if (got == -1) break;
            if (PreTranslateMessage(&msg)) continue;
            if (m_hWnd != nullptr && IsDialogMessageW(m_hWnd, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (got == 0) code = static_cast<INT_PTR>(msg.wParam);
        if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    }
    if (reenable) EnableWindow(owner, TRUE);
    return code;
}

// The loop ends on the quit message, which carries the result.
void CModelessDialog::End(INT_PTR code) {
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    PostQuitMessage(static_cast<int>(code));
}
