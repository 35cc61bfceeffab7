// The status window's job actions and printer commands: the main and sub button by their
// types, stop, pause and cancel of the followed job, the offline cancel of the printer's queued
// jobs, and the one printer command that may be outstanding at a time.
#include "comm/printer_commands.h"
#include "config/trace_scope.h"
#include "resource_ids.h"
#include "window/detail.h"
#include "window/detail_command_rules.h"
#include "window/spooler_jobs.h"
#include "window/version_dialog.h"

namespace {
constexpr DWORD kCancelByUser = 0x10000;
}  // namespace

void CDetail::CancelCurrentJob() {
    const DWORD job = CurrentJobId();
    TraceScope trace(L"CDetail::CancelCurrentJob");
    trace.Write(L"  Job ID : 0x%08X\n", job);
    m_ProgressState.ClearShowCompletion();
    // With nothing to follow any more a cancel would reach whatever job comes next.
    if (job == 0 && m_ProgressMeter.GetJobCount() == 0) {
        trace.Write(L"no job to cancel\n");
        return;
    }
    m_ProgressMeter.CancelJob(job, kCancelByUser);
}

bool CDetail::QueuePrinterCommand(const uint8_t* bytes, int length) {
    TraceScope trace(L"CDetail::QueuePrinterCommand");
    trace.Write(L"Command : %c%c\n", bytes[0], bytes[1]);
    if (m_bThreadEnd || !m_pCmdChnl) {
        trace.Write(L"no command channel\n");
        return false;
    }
    if (m_bCommandPending) {
        trace.Write(L"a command is outstanding: not sent\n");
        return false;
    }
    if (!m_pCmdChnl->AddRequest(bytes, length)) return false;
    m_bCommandPending = true;
    m_DialogView.ButtonView().SetCommandPending(true);
    SetTimer(m_hWnd, kCommandTimer, kCommandReplyTimeoutMs, nullptr);
    return true;
}

void CDetail::EndCommandPending(bool timedOut) {
    if (!m_bCommandPending) return;
    TraceScope trace(L"CDetail::EndCommandPending");
    if (timedOut) {
        // A command sent later than the user meant could hit another job: drop it.
        trace.Write(L"no reply in time\n");
        if (m_pCmdChnl) m_pCmdChnl->ClearRequests();
    }
    m_bCommandPending = false;
    if (m_hWnd != nullptr) KillTimer(m_hWnd, kCommandTimer);
    m_DialogView.ButtonView().SetCommandPending(false);
}

void CDetail::OnMainButton() {
    TraceScope trace(L"IDOK");
    const int type = m_DialogView.GetMainButtonType();
    const MainButtonPlan plan = PlanMainButton(type, CurrentDialogType());
    if (plan.bCloseOrHide) {
        if (m_ProgressMeter.GetJobCount() > 0 || IsWindow(m_hHelpWnd)) {
            m_bAutoMode = true;
            m_DialogView.ChangeDialogType(VRO_DLGTYPE_HIDEPROGRESS);
        } else {
            EndProc();
            End(IDOK);
        }
        return;
    }
    if (type == kButtonStop) trace.Write(L"ButtonType : IDS_STOP\n");
    if (plan.bPaperDischarge || plan.bJobCancel) {
        const bool sent =
            plan.bPaperDischarge
                ? QueuePrinterCommand(kPaperDischargeCommand, sizeof(kPaperDischargeCommand))
                : QueuePrinterCommand(kJobCancelCommand, sizeof(kJobCancelCommand));
        // A second press while the first command is out does nothing more.
        if (!sent && m_bCommandPending) return;
    }
    if (plan.bCancelCurrentJob) {
        trace.Write(L"Job Cancel\n");
        CancelCurrentJob();
    }
}

void CDetail::OnSubButton() {
    TraceScope trace(L"IDC_SUB_BTN");
    switch (PlanSubButton(m_DialogView.GetSubButtonType())) {
        case SubButtonAction::PaperDischarge:
            QueuePrinterCommand(kPaperDischargeCommand, sizeof(kPaperDischargeCommand));
            break;
        case SubButtonAction::InkReturn:
            QueuePrinterCommand(kInkReturnCommand, sizeof(kInkReturnCommand));
            break;
        case SubButtonAction::OfflineCancel:
            trace.Write(L"ButtonType : IDS_INK_OFFLINE_CANCEL\n");
            OnOfflineCancel();
            break;
        case SubButtonAction::None:
            break;
    }
}

void CDetail::OnPrnStopBtn() {
    TraceScope trace(L"IDC_PRNSTOP_BTN");
    EnableWindow(GetDlgItem(m_hWnd, IDC_PRNSTOP_BTN), FALSE);
    EnableWindow(GetDlgItem(m_hWnd, IDC_PRNPAUSE_BTN), FALSE);
    CancelCurrentJob();
}

void CDetail::OnPrnPauseBtn() {
    TraceScope trace(L"IDC_PRNPAUSE_BTN");
    const bool resume = m_ProgressMeter.PauseOrResumeCurrent();
    trace.Write(resume ? L"Resume\n" : L"Pause\n");
}

// Deletes this printer's jobs that the meter lists from the spooler, one per pass. The passes
// are bounded: a listed job the spooler no longer holds would otherwise keep the window in the
// loop while no worker runs to drop it.
void CDetail::OnOfflineCancel() {
    TraceScope trace(L"CDetail::OnOfflineCancel");
    if (m_strPrinterName.empty()) return;
    ISpoolerJobs& spooler = SpoolerJobs();
    const size_t limit = OfflineCancelPassLimit(m_ProgressMeter.GetJobCount());
    for (size_t pass = 0; pass < limit && m_ProgressMeter.GetJobCount() > 0; ++pass) {
        if (!spooler.Open(m_strPrinterName)) {
            trace.Write(L"OpenPrinter Failed\n");
            break;
        }
        trace.Write(L"OpenPrinter Success\n");
        const std::vector<DWORD> spooled = spooler.JobIds();
        const std::vector<DWORD> listed = m_ProgressMeter.GetJobIds();
        trace.Write(L"Job Info Num : %d\n", static_cast<int>(spooled.size()));
        trace.Write(L"Max Job Num: %d\n", static_cast<int>(listed.size()));
        const std::optional<uint32_t> job =
            NextOfflineCancelJob(std::vector<uint32_t>(spooled.begin(), spooled.end()),
                                 std::vector<uint32_t>(listed.begin(), listed.end()));
        if (!job) {
            spooler.Close();
            // What the spooler no longer holds is gone; without a worker nobody else drops it.
            if (!m_ProgressMeter.WorkerRunning()) {
                for (DWORD id : listed) m_ProgressMeter.RemoveJobById(id);
            }
            break;
        }
        trace.Write(L"Job info is found\n");
        trace.Write(L"Del Job ID : %d\n", static_cast<int>(*job));
        if (spooler.DeleteJob(*job)) trace.Write(L"Del Spooler Job\n");
        m_ProgressMeter.RemoveJobById(*job);
        spooler.Close();
    }
}

void CDetail::OnVersionMenu() {
    if (m_bVersionOpen) return;
    m_bVersionOpen = true;
    VersionSources sources;
    sources.printerName = m_strPrinterName;
    sources.driverName = m_Context.strDriverName;
    sources.datFile = m_strDatFile;
    sources.modelId = m_strModelId;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&CDetail::EmergencyProc), &sources.libraryModule);
    CVersionDialog dialog(m_hResModule, sources);
    dialog.Run(m_hWnd);
    m_bVersionOpen = false;
}
