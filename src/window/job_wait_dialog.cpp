/*
 * Ties a dialog to one wait of a print job and unties it once, whoever ends the wait. DoModal
 * stores the wait's data and runs the dialog. TakeOverNotices and Announce register its window
 * with the meter and the status window. Meter messages then reach DialogProc, and their handlers
 * go through End, which undoes only what was registered before the base class closes the dialog.
 */
#include "window/job_wait_dialog.h"

#include "window/progress_meter.h"
#include "window/window_messages.h"

namespace {
constexpr UINT WM_END_LATER = WM_APP + 0x51;
}

CJobWaitDialog::CJobWaitDialog(UINT idTemplate, HINSTANCE resModule, HWND statusWindow)
    : CModelessDialog(idTemplate, resModule), m_hStatusWnd(statusWindow) {}

INT_PTR CJobWaitDialog::DoModal(DWORD reason, CProgressMeter* meter, bool usePrinterName,
                                const std::wstring& name, DWORD jobId) {
    m_dwWaitReason = reason;
    m_pMeter = meter;
    m_bUsePrinterName = usePrinterName;
    m_strName = name;
    m_dwJobId = jobId;
    // Cleared for each run; left set by an earlier run, it would make End return at once.
    m_bEnded = false;
    return Run(m_hStatusWnd);
}

void CJobWaitDialog::EndLater(INT_PTR code) {
    if (m_hWnd != nullptr) PostMessageW(m_hWnd, WM_END_LATER, static_cast<WPARAM>(code), 0);
}

void CJobWaitDialog::TakeOverNotices() {
    // A second takeover would record this dialog as the previous notice window, and End would then
    // give the meter a window that is closing.
    if (m_pMeter == nullptr || m_bNoticeTaken) return;
    m_hPrevNoticeWnd = m_pMeter->GetNoticeWindow();
    m_pMeter->SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(m_hWnd));
    m_bNoticeTaken = true;
}

void CJobWaitDialog::Announce() {
    if (m_hStatusWnd == nullptr) return;
    SendMessageW(m_hStatusWnd, WM_SETWAITDLG, 0, reinterpret_cast<LPARAM>(m_hWnd));
    m_bAnnounced = true;
}

void CJobWaitDialog::End(INT_PTR code) {
    if (m_bEnded) return;
    // Set before the messages below: SendMessageW runs the status window's handler before it
    // returns, and an End called from there must find the work already claimed.
    m_bEnded = true;
    if (m_bAnnounced) {
        SendMessageW(m_hStatusWnd, WM_SETWAITDLG, 0, 0);
        m_bAnnounced = false;
    }
    // Only a notice window that was taken goes back: an early end must not clear the
    // status window's notices.
    if (m_bNoticeTaken) {
        m_pMeter->SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(m_hPrevNoticeWnd));
        m_bNoticeTaken = false;
    }
    if (m_bUseStatusThread) StopStatusThread();
    CModelessDialog::End(code);
}

INT_PTR CJobWaitDialog::OnProgressIFStatus(WPARAM, LPARAM) {
    End(InterruptedResult());
    return TRUE;
}

// A new wait belongs to the status window, which handles it once this dialog is gone.
INT_PTR CJobWaitDialog::OnProgressIFWait(WPARAM wParam, LPARAM lParam) {
    if (m_hStatusWnd != nullptr) PostMessageW(m_hStatusWnd, WM_PROGRESSIF_WAIT, wParam, lParam);
    End(InterruptedResult());
    return TRUE;
}

INT_PTR CJobWaitDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_END_LATER:
            // WPARAM and INT_PTR have the same width, so a negative code such as -1 survives the
            // trip through the queue.
            End(static_cast<INT_PTR>(wParam));
            return TRUE;
        case WM_PROGRESSIF_STATUS:
            return OnProgressIFStatus(wParam, lParam);
        case WM_PROGRESSIF_WAIT:
            return OnProgressIFWait(wParam, lParam);
        case WM_RESULT_QXSTCHANNEL:
            return OnResultQxStChannel(wParam, lParam);
        case WM_RESULT_QXSTATUS:
            return OnResultQxStatus(wParam, lParam);
    }
    return CModelessDialog::DialogProc(msg, wParam, lParam);
}
