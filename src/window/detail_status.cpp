// The status window's status: reading the published reply back, the forced numbers when there
// is none, the dialog type it leads to and the status sound.
#include "comm/printer_commands.h"
#include "comm/qx_api_channel.h"
#include "config/model_data_file.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "ordering/ink_order.h"
#include "resource_ids.h"
#include "status/popup_sound.h"
#include "window/detail.h"
#include "window/detail_condition.h"
#include "window/detail_status_rules.h"
#include "window/window_messages.h"

namespace {
// The number seen at the previous check; one value for the module, as the condition table's
// "same status" requirement compares across windows of the process.
int g_nPreviousStatusNo = -1;
constexpr uint32_t kNetworkBit = 0x8000;
constexpr uint32_t kResetChannelType = 4;
}  // namespace

// Both outputs are zeroed first, so a missing or unreadable printer key means no pop-up and no
// sound.
void CDetail::DecidePopupAndSound(int notifyNo, int* popup, int* sound) const {
    *popup = 0;
    *sound = 0;
    if (m_strPrinterKey.empty()) return;
    CRegKey target;
    if (!target.Open(HKEY_CURRENT_USER, m_strPrinterKey, false, KEY_READ)) return;
    ::DecidePopupAndSound(target, notifyNo, popup, sound);
}

// A status counts as an error when the decision made from the printer key asks for a pop-up for
// its notify number. With no record or no readable key the answer is false.
bool CDetail::IsStatusError() const {
    if (!m_pPrinterStatus) return false;
    int popup = 0, sound = 0;
    DecidePopupAndSound(m_pPrinterStatus->NotifyNo(), &popup, &sound);
    return popup != 0;
}

void CDetail::ShowCommNotices() {
    m_CommNotice.ShowOnce(m_hWnd, m_hResModule);
}

void CDetail::EndGrace() {
    if (m_bGraceTimer && m_hWnd != nullptr) KillTimer(m_hWnd, kGraceTimer);
    m_bGraceTimer = false;
    m_bGraceOver = true;
}

// A record with nothing but the forced number: on the status thread's open channel when asked
// and there is one, else on the first status channel of the binding.
void CDetail::ForceStatus(int statusNo, bool threadChannel) {
    uint32_t channel = 0;
    uint32_t attribute = 0;
    if (threadChannel && m_pQxStatus && m_pQxStatus->IsChannelOpen()) {
        channel = m_pQxStatus->CurrentChannel();
        // Only the network bit of the channel mode goes into the record: mode 0x8003 gives
        // attribute 0x8000. With the enumerated channel the attribute stays 0.
        attribute = m_pQxStatus->CurrentMode() & kNetworkBit;
    } else {
        channel = CQxApiChannel::EnumStatusChannel(0);
    }
    auto record = m_StatusInfo.CreateStatusObject(channel, nullptr, 0, statusNo, attribute, 0);
    // If no record could be made the earlier one stays, so a failed call does not take the status
    // away.
    if (record) m_pPrinterStatus = std::move(record);
}

int CDetail::ForcedForError(int error) const {
    ForcedStatusInput in;
    in.bOffline = !m_bUsePort && CStatusInfo::CheckPrinterOffline(m_strPrinterName) != 0;
    in.iEnableGetStatusErr = m_iEnableGetStatusErr;
    in.bGraceOver = m_bGraceOver;
    return ForcedStatusForReadError(error, in);
}

void CDetail::UpdateStatus(int reason, int result) {
    TraceScope trace(L"CDetail::UpdateStatus");
    trace.Write(L"CallReason = %d, iStatusResult = %d\n", reason, result);
    // Has to install the new record first, because CheckDialogCondition, the view and the sound
    // all read m_pPrinterStatus.
    StatusProc(reason, result);
    if (CheckDialogCondition() != 0) {
        m_DialogView.SetViewStatus(m_pPrinterStatus.get(), &m_ProgressInfo);
        SetSoundStatus();
        return;
    }
    trace.Write(L"CDetail::UpdateStatus : close dialog\n");
    if (reason == 1) return;  // the watchdog's update never closes the window
    EndProc();
    End(IDCANCEL);
}

// Reason 4 reads the published reply through GetStatus. Reason 1 is the watchdog, whose passed
// result is replaced by the channel's own. Other reasons turn the given result directly into a
// forced number.
void CDetail::StatusProc(int reason, int result) {
    TraceScope trace(L"CDetail::StatusProc");
    if (reason == 4) {
        GetStatus(result);
        return;
    }
    if (reason == 1) {
        const std::wstring map = m_pQxStatus ? m_pQxStatus->MapFileName() : std::wstring();
        // The mapping is opened only to learn whether it exists; nothing is read from it, and the
        // handle closes at the end of this block. If it is absent, the result counts as no change
        // and the searching status is forced.
        UniqueHandle mapping(map.empty() ? nullptr
                                         : OpenFileMappingW(FILE_MAP_READ, FALSE, map.c_str()));
        result = mapping && m_pQxStatus ? m_pQxStatus->ComStatusResult() : kResultNoChange;
        if (result == kResultNoChange) {
            trace.Write(L"CDetail::StatusProc : status is searching\n");
            ForceStatus(kStatusSearching, true);
            return;
        }
        if (result == kResultCommFailed) ShowCommNotices();
    }
    ForcedStatusInput in;
    in.bOffline = !m_bUsePort && CStatusInfo::CheckPrinterOffline(m_strPrinterName) != 0;
    in.iEnableGetStatusErr = m_iEnableGetStatusErr;
    in.bGraceOver = m_bGraceOver;
    ForceStatus(ForcedStatusForResult(result, in), true);
}

// Returns 1 when a reply was read, even if it could not be decoded, otherwise the error.
// SetDefStatus relies on the 1.
int CDetail::GetStatus(int result) {
    TraceScope trace(L"CDetail::GetStatus");
    int error = result;
    std::vector<BYTE> reply;
    uint32_t channel = 0;
    if (result == kResultStatus) {
        trace.Write(L"from Registry\n");
        // Failure is assumed until a non-empty reply has been read, so a missing key and an empty
        // value both end as -1.
        error = -1;
        CRegKey key;
        if (!m_strPrinterKey.empty() &&
            key.Open(HKEY_CURRENT_USER, m_strPrinterKey, false, KEY_READ)) {
            reply = key.ReadStatus();
            channel = key.ReadDword(regnames::kChannel, 0);
            if (channel == 0 && m_pQxStatus) channel = m_pQxStatus->CurrentChannel();
            if (!reply.empty()) error = kResultStatus;
        }
    }
    if (error != kResultStatus) {
        trace.Write(L"error : %d\n", error);
        m_WatchDog.IncrementCounter();
        // A forced number of 0 means that the current record stays as it is.
        const int forced = ForcedForError(error);
        if (forced != 0) ForceStatus(forced, true);
        return error;
    }

    m_WatchDog.IncrementCounter();
    // The value -1 stands for not read yet; once the data file has given another value, later
    // calls reuse it.
    if (m_iEnableGetStatusErr == -1)
        m_iEnableGetStatusErr =
            CModelDataFile(m_strDatFile, m_strModelId).ReadInt(datkeys::kEnableGetStatusErr);
    const uint32_t attribute = m_pQxStatus ? (m_pQxStatus->CurrentMode() & kNetworkBit) : 0;
    // The mark is 1 only if a reset channel is open and selected, its type is 4 and
    // m_bResetPending is set, as OnProgressIFWait does after a cartridge reset. One failing
    // condition gives 0. The null test must stay first.
    const uint32_t resetMark =
        m_pResetCmdChnl && m_pResetCmdChnl->ChannelHandle() > 0 && m_pResetCmdChnl->IsSelected() &&
                m_pResetCmdChnl->SelectedEntry().dwChannel == kResetChannelType && m_bResetPending
            ? 1
            : 0;
    auto record = m_StatusInfo.CreateStatusObject(
        channel, reply.data(), static_cast<int>(reply.size()), 0, attribute, resetMark);
    const bool decoded = record != nullptr;
    // A reply that cannot be decoded still leads to a request for a record with number 0 and no
    // data. The decoded flag keeps the difference, so the ink-order step below runs only for a
    // decoded reply.
    if (!record) record = m_StatusInfo.CreateStatusObject(channel, nullptr, 0, 0, attribute, 0);
    if (record) m_pPrinterStatus = std::move(record);
    EndGrace();
    // Looked at only after the new record is in place, since the request to cancel is part of it.
    if (m_pPrinterStatus && m_pPrinterStatus->StatusData().Cancel != 0) {
        trace.Write(L"Request DataCancel\n");
        CancelPrintingData(CurrentDialogType());
    }
    if (decoded) PopupInkOrder();
    UpdateCartridgeInfoIcons();
    return 1;
}

bool CDetail::SetDefStatus() {
    TraceScope trace(L"CDetail::SetDefStatus");
    CRegKey key;
    int statusNo = 0;
    if (m_strPrinterKey.empty() || !key.Open(HKEY_CURRENT_USER, m_strPrinterKey, false, KEY_READ)) {
        trace.Write(L"RegStatus.IsOpen() == 0\n");
        statusNo = kStatusCommError;
    } else {
        if (m_pQxStatus) m_pQxStatus->SetReadFromRegistry(true);
        const DWORD comStatus = key.ReadDword(regnames::kComStatus, 2);
        key.Close();
        const bool offline = !m_bUsePort && CStatusInfo::CheckPrinterOffline(m_strPrinterName) != 0;
        statusNo = DefaultStatusForComStatus(comStatus, offline);
        // A default of 0 means that no number is forced yet, so the published reply is tried. If
        // that fails, for example because it is empty, the number becomes offline or communication
        // error.
        if (statusNo == 0 && GetStatus(kResultStatus) == 1) return true;
        if (statusNo == 0) statusNo = offline ? kStatusOffline : kStatusCommError;
    }
    trace.Write(L"error : %d\n", -1);
    ForceStatus(statusNo, false);
    if (!m_pPrinterStatus) {
        trace.Write(L"error : m_pPrinterStatus == NULL\n");
        return false;
    }
    return true;
}

// Gathers the state, lets DecideDialogCondition choose, then carries out its decision. Returns 0
// when the window is to close, which UpdateStatus and OnProgressIFStatus act on, otherwise the
// dialog type after any change.
int CDetail::CheckDialogCondition() {
    TraceScope trace(L"CDetail::CheckDialogCondition");
    ConditionInput in;
    in.iCurrentType = CurrentDialogType();
    in.bError = IsStatusError();
    trace.Write(in.bError ? L"Status is error\n" : L"Status is normal\n");
    in.bJobPrinting = m_ProgressInfo.IsValid();
    in.nQueuedJobs = static_cast<int>(m_ProgressMeter.GetJobCount());
    trace.Write(in.bJobPrinting      ? L"Job is printing\n"
                : in.nQueuedJobs > 0 ? L"Job is waiting\n"
                                     : L"Job is ready\n");
    in.bAutoMode = m_bAutoMode;
    in.bHelpWindow = m_hHelpWnd != nullptr && IsWindow(m_hHelpWnd);
    in.iStatusNo = m_pPrinterStatus ? m_pPrinterStatus->RealStatusNo() : 0;
    in.iPreviousStatusNo = g_nPreviousStatusNo;
    in.bWaitDialog = m_hWaitDlg != nullptr && IsWindow(m_hWaitDlg);
    in.bWindowVisible = IsWindowVisible(m_hWnd) != FALSE;
    DWORD reason = 0;
    if (m_ProgressMeter.GetWaitReason(&reason)) in.dwSelectedWaitReason = reason;

    const ConditionDecision decision = DecideDialogCondition(in);
    if (decision.iRow >= 0)
        trace.Write(L"ConditionTable[%d][1] : 0x%08x\n", decision.iRow,
                    ConditionTable[decision.iRow].dwCondition);
    if (decision.handOff == WaitHandOff::PostWait) {
        const DWORD job = CurrentJobId();
        if (job != 0) {
            trace.Write(L"Post WM_PROGRESSIF_WAIT message. JobID :0x%08x\n", job);
            // Posted, not sent, so this check finishes before OnProgressIFWait runs its dialog.
            // With job 0 nothing is posted and the pending number stays.
            PostMessageW(m_hWnd, WM_PROGRESSIF_WAIT, 0, static_cast<LPARAM>(job));
            m_dwPendingWaitJob = 0;
        }
    } else if (decision.handOff == WaitHandOff::SendError) {
        trace.Write(L"Send error message to WaitDialog.\n");
        DWORD_PTR answer = 0;
        // The limit of 5 seconds and SMTO_ABORTIFHUNG keep a wait dialog that no longer answers
        // from blocking this window for good.
        SendMessageTimeoutW(m_hWaitDlg, WM_WAITDLGERROR, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    }
    // Stored after the decision, which is given the earlier number, and before the close exit, so
    // that the next check sees this number in either case.
    g_nPreviousStatusNo = in.iStatusNo;

    if (decision.iNewType == VRO_DLGTYPE_CLOSE) {
        trace.Write(L"InkMonitor Disable Clear 3\n");
        ClearInkOrderDisable();
        trace.Write(L"CDetail::CheckDialogCondition : exit : dialog end (return 0)\n");
        return 0;
    }
    if (decision.bChangeType) {
        if (decision.bShowForWaitDialog) {
            m_DialogView.SetWindowShown(true);
            ShowWindow(m_hWnd, in.iCurrentType == VRO_DLGTYPE_HIDEPROGRESS ? SW_HIDE : SW_SHOWNA);
        }
        m_DialogView.ChangeDialogType(decision.iNewType);
        m_DialogView.ShowByType(0);
        if (decision.bEndGrace) EndGrace();
    }
    const int type = CurrentDialogType();
    trace.Write(L"CDetail::CheckDialogCondition : exit : return %d\n", type);
    return type;
}

void CDetail::SetSoundStatus() {
    TraceScope trace(L"CDetail::SetSoundStatus");
    const bool enabled = m_pQxStatus && m_pQxStatus->ReadFromRegistry() && m_pSoundPlayer;
    if (!m_pPrinterStatus) return;
    int popup = 0, sound = 0;
    if (enabled) DecidePopupAndSound(m_pPrinterStatus->NotifyNo(), &popup, &sound);
    const int simple = m_pPrinterStatus->SimpleStatusNo();
    // Asked even when sounds are off, with sound left at 0. The Play call relies on a refusal in
    // that case, since enabled is what tests m_pSoundPlayer.
    if (m_SoundRule.Decide(enabled, sound != 0, simple)) {
        trace.Write(L"PlaySound : No.%d\n", simple);
        m_pSoundPlayer->Play(m_pPrinterStatus->StatusInfo()[kColSoundID]);
    }
}

void CDetail::PopupInkOrder() {
    if (m_pInkOrder && m_pPrinterStatus) m_pInkOrder->PopupInkOrder(*m_pPrinterStatus);
}

void CDetail::ClearInkOrderDisable() {
    if (m_pInkOrder) m_pInkOrder->SetDisableState();
}

// The record asks to drop the data being printed: stop the job the window follows.
void CDetail::CancelPrintingData(int type) {
    TraceScope trace(L"CDetail::CancelPrintingData");
    // In the progress type the stop and pause buttons are disabled before the job is dropped, and
    // completion is switched off so that the job does not appear as finished.
    if (type == VRO_DLGTYPE_PROGRESS) {
        EnableWindow(GetDlgItem(m_hWnd, IDC_PRNSTOP_BTN), FALSE);
        EnableWindow(GetDlgItem(m_hWnd, IDC_PRNPAUSE_BTN), FALSE);
        m_ProgressState.ClearShowCompletion();
    }
    if (m_ProgressMeter.GetJobCount() == 0) return;
    QueuePrinterCommand(kJobCancelCommand, sizeof(kJobCancelCommand));
    trace.Write(L"Job Cancel\n");
    CancelCurrentJob();
}
