// The status window's print jobs: progress updates, the one-second timer that shows a finished
// job as complete, jobs that wait for the user, and the requests that name a job.
#include <atomic>

#include "config/model_data_file.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "window/detail.h"
#include "window/detail_condition.h"
#include "window/detail_request.h"
#include "window/detail_status_rules.h"
#include "window/detail_wait_dialogs.h"
#include "window/double_sides_dlg.h"
#include "window/ink_save_judgment_dlg.h"
#include "window/window_messages.h"

namespace {
// One double-sided dialog at a time in the module.
std::atomic<bool> g_bDoubleSidedRunning{false};

constexpr DWORD kReasonCartridge = 1;
constexpr DWORD kReasonDoubleSided = 2;
constexpr DWORD kReasonDoubleSidedNext = 4;
constexpr DWORD kReasonInkSave = 32;
constexpr DWORD kCancelByUser = 0x10000;
constexpr int kCartridgeReset = 1;
constexpr int kCartridgeCancel = 2;
constexpr int kDoubleSidedCancel = 2;

// A waiting double-sided job may go on while the printer only reports low ink.
bool KeepsWindowForWait(int statusNo) {
    return statusNo == 20 || statusNo == kStatusInkWait;
}
}  // namespace

int CDetailWaitDialogs::RunDoubleSided(HWND owner, DWORD reason, CProgressMeter* meter,
                                       bool byPrinterName, const std::wstring& name, DWORD jobId) {
    return RunDoubleSidesDialog(m_hResModule, owner, reason, meter, byPrinterName, name, jobId);
}

int CDetailWaitDialogs::RunInkSaveJudgment(HWND owner, CProgressMeter* meter) {
    return ::RunInkSaveJudgment(m_hResModule, owner, meter);
}

DWORD CDetail::CurrentJobId() {
    CProgressInfo info;
    return m_ProgressMeter.GetProgressData(&info) ? info.GetProgressData().dwJobId : 0;
}

void CDetail::OnProgressIFStatus(WPARAM source, LPARAM jobId) {
    TraceScope trace(L"CDetail::OnProgressIFStatus");
    trace.Write(L"Enter CDetail::OnProgressIFStatus source = %d, lParam = %#x\n",
                static_cast<int>(source), static_cast<unsigned>(jobId));
    // Both the worker and the window must still be alive, since the code below reads the meter and
    // draws.
    if (m_bThreadEnd || !m_ProgressMeter.WorkerExists()) {
        trace.Write(L"progress meter thread end or primary thread end:return 0\n");
        return;
    }
    // Updates are dropped while a wait is being handled. OnProgressIFWait makes up for them by
    // sending WM_PROGRESSIF_STATUS itself once it has cleared this flag.
    if (m_bDispWaitDlg) {
        trace.Write(L"m_bDispWaitDlg == TRUE\n");
        return;
    }
    // While the one-second timer is pending, a further update would replace the finished job's 100
    // of 100 at once, so it is ignored.
    if (m_bUseProgressTimer) {
        trace.Write(L"m_bUseProgressTimer == TRUE\n");
        return;
    }
    // Must run before CheckDialogCondition, which decides from m_ProgressInfo.IsValid() whether a
    // job is printing, and before SetViewStatus, which is handed the same m_ProgressInfo.
    ProgressTimer();
    if (CheckDialogCondition() == 0) {
        EndProc();
        End(IDCANCEL);
        return;
    }
    m_DialogView.SetViewStatus(m_pPrinterStatus.get(), &m_ProgressInfo);
    // Example: job 7 is shown and the meter no longer has a record. Update marks job 7 as 100 of
    // 100 with no time left, JobFinished() turns true and the timer starts. If SetTimer fails the
    // flag stays false, so later updates are not held back.
    if (m_ProgressState.JobFinished() && !m_bUseProgressTimer) {
        m_bUseProgressTimer = SetTimer(m_hWnd, kProgressTimer, 1000, nullptr) != 0;
    }
}

void CDetail::ProgressTimer() {
    TraceScope trace(L"CDetail::ProgressTimer");
    CProgressInfo current;
    const bool haveNew = m_ProgressMeter.GetProgressData(&current);
    // Passing nullptr is how the end of a job is reported: the state marks a running job finished,
    // and at a later call without a record clears it.
    const ProgressTimerEffects effects =
        m_ProgressState.Update(haveNew ? &current.GetProgressData() : nullptr);
    if (effects.iInkOrderClear != 0) {
        trace.Write(L"InkMonitor Disable Clear %d\n", effects.iInkOrderClear);
        ClearInkOrderDisable();
    }
    if (effects.bReloadInkTank) {
        m_DialogView.SetInkTankViewCtrl(
            CModelDataFile(m_strDatFile, m_strModelId).ReadInt(datkeys::kInkTankViewCtrl) != 0);
    }
    if (m_ProgressState.IsValid()) {
        m_ProgressInfo.SetProgressData(m_ProgressState.Record());
    } else {
        m_ProgressInfo.Clear();
    }
    PopupInkMonitor();
    trace.Write(L"CDetail::ProgressTimer : exit\n");
}

void CDetail::OnProgressIFWait(DWORD jobId) {
    TraceScope trace(L"CDetail::OnProgressIFWait");
    if (jobId == 0) {
        trace.Write(L"Exit CDetail::OnProgressIFWait JobID = 0\n");
        return;
    }
    if (m_bThreadEnd) return;
    // The job is remembered and a 100 ms timer started once; a second request while m_bMoving is
    // set only overwrites the remembered number.
    if (m_bMoving) {
        m_dwPendingWaitJob = jobId;
        if (!m_bWaitTimer) m_bWaitTimer = SetTimer(m_hWnd, kWaitTimer, 100, nullptr) != 0;
        return;
    }
    // A dialog run below can dispatch messages and so re-enter this method. The earlier value
    // tells a nested call that an outer one still owns the flag.
    const bool wasHandling = m_bDispWaitDlg;
    m_bDispWaitDlg = true;
    if (IsIconic(m_hWnd)) ShowWindow(m_hWnd, SW_RESTORE);

    DWORD reason = 0;
    // Each pass serves one reason and clears it, so that the next pass can find another. A cancel
    // leaves the loop with the reason uncleared.
    while (!m_bThreadEnd && m_ProgressMeter.GetWaitReason(&reason)) {
        bool clear = true;
        bool leave = false;
        if (reason == kReasonCartridge) {
            trace.Write(L"*** CSIC check start ***\n");
            m_dwPendingWaitJob = 0;
            const int result = m_pWaitDialogs->RunCartridgeWait(m_hWnd, m_strPrinterName,
                                                                m_strDatFile, &m_ProgressMeter);
            trace.Write(L"*** CSIC check end ***\niResult : %d\n", result);
            if (result == kCartridgeCancel) {
                trace.Write(L"*** Cancel job ***\n");
                SendMessageW(m_hWnd, WM_COMMAND, IDC_PRNSTOP_BTN, 0);
                clear = false;
                leave = true;
            } else if (result == kCartridgeReset && m_pResetCmdChnl) {
                m_pResetCmdChnl->AddResetRequest();
                m_bResetPending = true;
            }
        } else if (reason == kReasonDoubleSided || reason == kReasonDoubleSidedNext) {
            bool expected = false;
            // The exchange tests and sets the flag in one step, so two windows on different
            // threads cannot both get past it. The reason is left uncleared here.
            if (!g_bDoubleSidedRunning.compare_exchange_strong(expected, true)) {
                trace.Write(L"WaitDialog is running. return 0\n");
                m_bDispWaitDlg = wasHandling;  // the handling that runs the dialog clears it
                return;
            }
            trace.Write(L"*** double side printing dialog start ***\n");
            const int statusNo = m_pPrinterStatus ? m_pPrinterStatus->RealStatusNo() : 0;
            // In an error status the dialog is put off: both flags are released, but the wait
            // reason is kept, so that CheckDialogCondition can still find it later.
            if (IsWaitDialogError(IsStatusError(), statusNo)) {
                trace.Write(L"Reserve processing (error status)\n");
                m_bDispWaitDlg = false;
                g_bDoubleSidedRunning = false;
                return;
            }
            m_dwPendingWaitJob = 0;
            const int type = CurrentDialogType();
            // With status 20 the window stays visible in a type other than VRO_DLGTYPE_PROGRESS;
            // in the progress type it is hidden whatever the status.
            if (!(KeepsWindowForWait(statusNo) && type != VRO_DLGTYPE_PROGRESS)) {
                trace.Write(L"Main Dialog hides\n");
                ShowWindow(m_hWnd, SW_HIDE);
            }
            const int result = m_pWaitDialogs->RunDoubleSided(
                m_hWnd, reason, &m_ProgressMeter, !m_bUsePort,
                m_bUsePort ? m_strPortName : m_strPrinterName, jobId);
            if (CurrentDialogType() != VRO_DLGTYPE_HIDEPROGRESS && !m_bThreadEnd)
                ShowWindow(m_hWnd, SW_SHOWNA);
            g_bDoubleSidedRunning = false;
            trace.Write(L"*** double side printing dialog end ***\n");
            if (result == kDoubleSidedCancel) {
                // Otherwise the cancelled job would end in MarkFinished and be shown as 100 of
                // 100; now the next update without a record clears it.
                m_ProgressState.ClearShowCompletion();
                clear = false;
                leave = true;
            }
        } else if (reason == kReasonInkSave) {
            trace.Write(L"*** BKINKSAVE Judgment start ***\n");
            const int result = m_pWaitDialogs->RunInkSaveJudgment(m_hWnd, &m_ProgressMeter);
            trace.Write(L"*** BKINKSAVE Judgment end ***\niResult : %d\n", result);
            m_ProgressMeter.SendInkSaveCommand(jobId, static_cast<DWORD>(result));
        }
        if (clear) m_ProgressMeter.ClearWaitReason(reason);
        if (leave) break;
    }
    // The flag has to be down before the send below, as OnProgressIFStatus returns early while it
    // is set.
    m_bDispWaitDlg = false;
    if (!m_bThreadEnd) SendMessageW(m_hWnd, WM_PROGRESSIF_STATUS, 2, 0);
}

// False only for a refused request. Kind Nothing counts as handled and returns true without
// sending a message; the other two are sent synchronously, so the window has processed them on
// return.
bool CDetail::HandleRequest(const void* data, size_t size) {
    TraceScope trace(L"CDetail::RequestDialog");
    const DetailRequest request = ParseDetailRequest(static_cast<const uint8_t*>(data), size);
    if (request.kind == DetailRequestKind::Refused) return false;
    trace.Write(L"Request dialog : %d\n", static_cast<int>(request.kind));
    if (request.kind == DetailRequestKind::Detail) {
        SendMessageW(m_hWnd, WM_USERDETAIL, 0, 0);
    } else if (request.kind == DetailRequestKind::AddJob) {
        SendMessageW(m_hWnd, WM_USERADDJOB, static_cast<WPARAM>(request.lOption),
                     static_cast<LPARAM>(request.dwJobId));
    }
    return true;
}
