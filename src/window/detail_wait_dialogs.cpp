/*
 * Runs the cartridge check for a waiting job from a context stored beforehand, and turns the check
 * window's result into the job's answer. Until SetCartridgeWait has stored one, the check answers
 * 0 without opening a window.
 */
#include "window/detail_wait_dialogs.h"

#include "cartridge/csic_wait_dialog.h"
#include "config/trace_scope.h"

void CDetailWaitDialogs::SetCartridgeWait(const CsicWaitContext& context) {
    m_CartridgeWait = context;
    m_bCartridgeWait = true;
}

int CDetailWaitDialogs::RunCartridgeWait(HWND owner, const std::wstring& printer,
                                         const std::wstring& infoFile, CProgressMeter* /*meter*/) {
    if (!m_bCartridgeWait) return 0;
    // Filled in on a copy, so this run's owner window does not linger in the stored context.
    CsicWaitContext context = m_CartridgeWait;
    context.hResModule = m_hResModule;
    context.hParent = owner;
    CCsicWaitDialog wait(context);
    const INT_PTR result = wait.DoModal(printer, infoFile);
    if (wait.ErrorCode() != 0) {
        TraceScope trace(L"CDetailWaitDialogs::RunCartridgeWait");
        trace.Write(L"check error : %d\n", wait.ErrorCode());
    }
    return CartridgeWaitAnswer(result);
}

int CDetailWaitDialogs::CartridgeWaitAnswer(INT_PTR result) {
    if (result == IDOK) return 1;
    if (result == IDCANCEL) return 2;
    return 0;
}
