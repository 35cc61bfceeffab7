#include "window/base/modal_dialog.h"

#include "window/base/thread_dpi_scope.h"

INT_PTR CModalDialog::Run(HWND owner) {
    if (!CanRun()) return -1;
    m_hOwner = owner;
    CThreadDpiScope dpi;
    // The platform's modal call disables and re-enables the owner itself.
    return DialogBoxParamW(m_hResModule, MAKEINTRESOURCEW(m_nTemplate), owner, StaticDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void CModalDialog::End(INT_PTR code) {
    if (m_hWnd != nullptr) EndDialog(m_hWnd, code);
}
