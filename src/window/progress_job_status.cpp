// The served job's records and wait reasons, read and answered through the progress-meter
// interface on the worker thread.
#include "window/progress_meter.h"

#include <cstring>

#include "config/trace_scope.h"
#include "window/window_messages.h"

namespace {

const wchar_t* TrueFalse(BOOL b) {
    return b ? L"TRUE" : L"FALSE";
}

}  // namespace

// The value counts only when the result is true; callers that go on after a failure set their own
// default.
bool CProgressMeter::GetJobDword(DWORD dwKind, DWORD* pdwValue) {
    DWORD size = sizeof(DWORD);
    return m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, dwKind, pdwValue, &size) != FALSE;
}

bool CProgressMeter::SetJobDword(DWORD dwKind, DWORD dwValue) {
    BOOL ok = m_pIF->SetJobInfo(m_hProgMeterIF, m_dwJobId, dwKind, &dwValue);
    TraceScope trace(L"CProgressMeter::KVMA_SetJobInfo");
    trace.Write(L"kind %lu, value 0x%08x : %ls\n", dwKind, dwValue, TrueFalse(ok));
    return ok != FALSE;
}

// Copies at most 63 characters into the cleared destination, so the text is terminated however
// long the answer is. On failure the destination keeps its content.
bool CProgressMeter::GetJobString(DWORD dwKind, char16_t (&dest)[kPMNameChars]) {
    char16_t buffer[65] = {};  // 130 bytes
    DWORD size = sizeof(buffer);
    if (!m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, dwKind, buffer, &size)) return false;
    std::memset(dest, 0, sizeof(dest));
    for (size_t i = 0; i < kPMNameChars - 1 && buffer[i] != 0; ++i) dest[i] = buffer[i];
    return true;
}

void CProgressMeter::SetJobHostInfo() {
    TraceScope trace(L"CProgressMeter::SetJobHostInfo");
    PMHostInfo info{};
    DWORD size = sizeof(info);
    BOOL ok = m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_HOSTINFO, &info, &size);
    trace.Write(L"Get HostInfo result = %d\n", ok);
    if (ok) {
        trace.Write(L"Host infomation m1 = %#x\n", info.byHost);
        trace.Write(L"Host infomation Length = %#x\n", info.byLength);
        trace.Dump(info.byData, sizeof(info.byData), L"Binary_Data:");
    }
    // The interface is asked before the lock is taken, here and in the methods below, so that a
    // slow answer does not hold up other threads that need m_cs. The result is recorded even on
    // failure, while HostInfo then keeps its former data.
    ScopedLock lock(m_cs);
    if (ok) m_Current.HostInfo = info;
    m_Current.dwHostInfoResult = static_cast<uint32_t>(ok);
}

// Gives the record its names before the first status round. Document and paper are stored
// independently, so one failure does not lose the other. The record is not marked valid here; that
// takes a complete ReceiveJobStatus.
bool CProgressMeter::ReceiveJobInfo(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::ReceiveJobInfo");
    PMJobRecord got{};
    bool docOk = GetJobString(KVM_JOBINFO_DOCUMENT, got.szDocument);
    PaperRead paper = ReadPaper(&got);
    if (paper.bOk) {
        for (bool ok : paper.bName) {
            trace.Write(ok ? L"Success to get string from sorrel\n"
                           : L"Failed to get string from sorrel\n");
        }
    }
    {
        ScopedLock lock(m_cs);
        if (docOk) std::memcpy(m_Current.szDocument, got.szDocument, sizeof(got.szDocument));
        StorePaper(paper, got);
        m_Current.dwJobId = dwWinJobId;
    }
    trace.Write(docOk && paper.bOk ? L"success Doc and Property\n" : L"error Doc/Property\n");
    return docOk && paper.bOk;
}

// Collects everything in local variables and stores it under one lock, so readers never see a
// half-updated record. Sheets, progress and job status are required: if one fails, the method
// returns before m_Current is touched. Document, paper and remaining time may be missing.
bool CProgressMeter::ReceiveJobStatus(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::ReceiveJobStatus");
    bool needDoc;
    {
        ScopedLock lock(m_cs);
        // The name is asked for only while none is stored, which repeats a read that failed in
        // ReceiveJobInfo.
        needDoc = m_Current.szDocument[0] == 0;
    }
    PMJobRecord got{};
    bool docOk = needDoc && GetJobString(KVM_JOBINFO_DOCUMENT, got.szDocument);
    PaperRead paper = ReadPaper(&got);
    uint32_t sheets[2] = {};
    DWORD size = sizeof(sheets);
    if (!m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_SHEETS, sheets, &size)) {
        trace.Write(L"error KVM_JOBINFO_SHEETS\n");
        return false;
    }
    uint32_t progress[2] = {};
    size = sizeof(progress);
    if (!m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_PROGRESS, progress, &size)) {
        trace.Write(L"error KVM_JOBINFO_PROGRESS\n");
        return false;
    }
    DWORD remain = 0;
    bool remainOk = GetJobDword(KVM_JOBINFO_REMAINTIME, &remain);
    // A remaining time of 0 is ambiguous by itself; dwRemainTimeValid tells a failed read from a
    // real 0.
    if (!remainOk) remain = 0;
    DWORD status = 0;
    if (!GetJobDword(KVM_JOBINFO_JOBSTATUS, &status)) {
        trace.Write(L"error KVM_JOBINFO_JOBSTATUS\n");
        return false;
    }
    ScopedLock lock(m_cs);
    if (docOk) std::memcpy(m_Current.szDocument, got.szDocument, sizeof(got.szDocument));
    StorePaper(paper, got);
    m_Current.dwJobId = dwWinJobId;
    m_Current.dwSheets1 = sheets[0];
    m_Current.dwSheets2 = sheets[1];
    m_Current.dwProgress = progress[0];
    m_Current.dwProgressMax = progress[1];
    m_Current.dwRemainTimeValid = remainOk ? 1 : 0;
    m_Current.dwRemainTime = remain;
    m_Current.dwJobStatus = status;
    m_bCurrentValid = true;
    return true;
}

// Asks for the names only after the identifiers were read, and notes the success of each name
// separately for StorePaper.
CProgressMeter::PaperRead CProgressMeter::ReadPaper(PMJobRecord* got) {
    PaperRead paper;
    DWORD size = sizeof(paper.id);
    paper.bOk = m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_PAPERID, &paper.id,
                                  &size) != FALSE;
    if (paper.bOk) {
        paper.bName[0] = GetJobString(KVM_JOBINFO_PAPERSOURCE, got->szPaperSource);
        paper.bName[1] = GetJobString(KVM_JOBINFO_MEDIATYPE, got->szMediaType);
        paper.bName[2] = GetJobString(KVM_JOBINFO_PAPERSIZE, got->szPaperSize);
    }
    return paper;
}

// The caller must hold m_cs. Without identifiers nothing changes, and a name that could not be
// read leaves the stored one in place.
void CProgressMeter::StorePaper(const PaperRead& paper, const PMJobRecord& got) {
    if (!paper.bOk) return;
    m_Current.wPaperSource = paper.id.wPaperSource;
    m_Current.wMediaType = paper.id.wMediaType;
    m_Current.wPaperSize = paper.id.wPaperSize;
    if (paper.bName[0])
        std::memcpy(m_Current.szPaperSource, got.szPaperSource, sizeof(got.szPaperSource));
    if (paper.bName[1])
        std::memcpy(m_Current.szMediaType, got.szMediaType, sizeof(got.szMediaType));
    if (paper.bName[2])
        std::memcpy(m_Current.szPaperSize, got.szPaperSize, sizeof(got.szPaperSize));
}

// Serves one job from start to end. The interface knows the job as m_dwJobId, while dwWinJobId is
// the number put into the record and the window messages; the two must not be mixed up.
// StartProgress is matched by EndProgress on each way out of the loop.
void CProgressMeter::ProgressMeterProc(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::ProgressMeterProc");
    m_pIF->StartProgress(m_hProgMeterIF, m_dwJobId);
    ReceiveJobInfo(dwWinJobId);
    while (!ShuttingDown() && m_pIF->TestJob(m_hProgMeterIF, m_dwJobId)) {
        SetJobHostInfo();
        DWORD pause = kStatusRoundMs;
        // Does not return while a wait is open, so no status is read or posted until the wait is
        // answered. False means the wait was cut short, and the loop condition then decides
        // whether to go on.
        if (CheckWaitReason(dwWinJobId)) {
            if (ReceiveJobStatus(dwWinJobId)) {
                PostToNotice(WM_PROGRESSIF_STATUS, dwWinJobId);
                // A nonzero result, which includes having no command, selects the polling
                // interval. Zero, as for a failed command or a pause of a paused job, keeps
                // kStatusRoundMs.
                if (SendJobCommand(dwWinJobId) != 0) pause = kPollMs;
            } else {
                trace.Write(L"error ReceiveJobStatus\n");
            }
        }
        if (!Pause(pause)) break;
    }
    m_pIF->EndProgress(m_hProgMeterIF, m_dwJobId);
    ScopedLock lock(m_cs);
    // The job is over, so its last record must no longer pass as current.
    m_bCurrentValid = false;
}

// Reads the job's wait reasons, settles those the meter can answer alone, hands the rest to the
// notice window and stays here until they are cleared. Writing a reason bit back to the interface
// acknowledges it. Returns true when no reason is left, false when the pause is broken off or the
// job is gone.
bool CProgressMeter::CheckWaitReason(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::CheckWaitReason");
    DWORD word = 0;
    if (!GetJobDword(KVM_JOBINFO_WAITREASON, &word)) {
        trace.Write(L"WaitReason Not Found\n");
        // A failed read counts as no reason to wait, so the job's progress is still shown.
        word = 0;
    }
    if (word & KVM_WAIT_ACK) {
        word &= ~KVM_WAIT_ACK;
        SetJobDword(KVM_JOBINFO_WAITREASON, KVM_WAIT_ACK);
    }
    DWORD autoClear;
    {
        ScopedLock lock(m_cs);
        // Only reasons that are present are acknowledged: with an automatic mask of 0x6 and a word
        // of 0x22, bit 0x2 is answered here and 0x20 is left for the window.
        autoClear = m_dwAutoClear & word;
    }
    if (autoClear) {
        trace.Write(L"AutoClear : dwAutoClearFlag = 0x%08x\n", autoClear);
        SetJobDword(KVM_JOBINFO_WAITREASON, autoClear);
        word &= ~autoClear;
    }
    // The ink-set data is fetched before the window is notified, so it is in place when the
    // message arrives.
    if (word & KVM_WAIT_INKSET) {
        trace.Write(L"Get Inkset data\n");
        PMInkSetID inkSet{};
        DWORD size = sizeof(inkSet);
        BOOL ok = m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_INKSET, &inkSet, &size);
        trace.Write(L"Get Inkset data : Result = %d\n", ok);
        if (ok) {
            ScopedLock lock(m_cs);
            m_InkSetID = inkSet;
        } else {
            // Without data there is nothing to show for this reason; acknowledging and dropping it
            // keeps the job from waiting on it.
            SetJobDword(KVM_JOBINFO_WAITREASON, KVM_WAIT_INKSET);
            word &= ~KVM_WAIT_INKSET;
        }
    }
    if (word != 0) {
        HWND notice;
        {
            ScopedLock lock(m_cs);
            // Stored before the message is posted, since the receiver may look at the reason at
            // once.
            m_dwWaitReason = word;
            notice = m_hNoticeWnd;
        }
        if (notice) PostMessageW(notice, WM_PROGRESSIF_WAIT, 0, static_cast<LPARAM>(dwWinJobId));
        // Holds the reasons not yet acknowledged, for comparison with m_dwWaitReason, which
        // shrinks as they are answered.
        DWORD seen = word;
        for (;;) {
            {
                ScopedLock lock(m_cs);
                // Both must be 0. If the shared word alone were tested, the loop would end before
                // the bits cleared last had been acknowledged below.
                if (m_dwWaitReason == 0 && seen == 0) break;
            }
            if (!Pause(kPollMs)) return false;
            // The job can vanish during a wait, for example by deletion; without this test the
            // loop would wait for an answer that no longer matters.
            if (!m_pIF->TestJob(m_hProgMeterIF, m_dwJobId)) {
                trace.Write(L"*** Error *** : KVMA_TestJob\n");
                ScopedLock lock(m_cs);
                m_dwWaitReason = 0;
                return false;
            }
            // A command is sent from inside the wait, because the main loop cannot get to it
            // before the wait ends. If reasons remain, seen is left unchanged, so bits cleared in
            // the meantime are still handled in the next round.
            if (RequestPending()) {
                trace.Write(L"Sorrel notify command flag on\n");
                SendJobCommand(dwWinJobId);
                ScopedLock lock(m_cs);
                if (m_dwWaitReason == 0) break;
                continue;
            }
            DWORD now;
            {
                ScopedLock lock(m_cs);
                now = m_dwWaitReason;
            }
            // The bits that went away since the last round: if seen is 6 and the shared word has
            // dropped to 4, cleared is 6 & ~4 = 2, and only 2 is acknowledged.
            DWORD cleared = seen & ~now;
            if (cleared != 0) {
                trace.Write(L"Remainder WaitReason : dwRemainsReason = 0x%08x\n", now);
                // Reason 32 and 0x20000 are answered by the window's command, not acknowledged.
                if (cleared != KVM_WAIT_BKSAVE && cleared != 0x20000) {
                    SetJobDword(KVM_JOBINFO_WAITREASON, cleared);
                }
            }
            seen = now;
        }
    }
    trace.Write(L"Complete : CheckWaitReason\n");
    ScopedLock lock(m_cs);
    m_dwWaitReason = 0;
    return true;
}

// Sends the pending request, if there is one. The result only steers the caller's pause: 0 means
// that a read or write failed or that the job was already in the wanted state.
int CProgressMeter::SendJobCommand(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::SendJobCommand");
    Request request;
    {
        ScopedLock lock(m_cs);
        request = m_Request;
        // Taken out under the lock, so a request is tried once even if sending fails, and one that
        // arrives during the sending waits for the next call.
        m_Request = {};
    }
    // A request with job number 0 applies to whichever job is being served; one meant for another
    // job is dropped so that it cannot hit this one.
    if (request.dwJobId != 0 && request.dwJobId != dwWinJobId) {
        trace.Write(L"request for job 0x%08x dropped\n", request.dwJobId);
        return 1;
    }
    DWORD status = 0;
    switch (request.dwCommand) {
        case 0:
            return 1;
        case KVM_COMMAND_PAUSE:
            if (!GetJobDword(KVM_JOBINFO_JOBSTATUS, &status)) return 0;
            // A job being deleted can no longer be paused, so the request is treated as done.
            if (status & KVM_JOBSTATUS_DELETING) return 1;
            if (status & KVM_JOBSTATUS_PAUSED) return 0;
            return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_PAUSE) ? 1 : 0;
        case KVM_COMMAND_RESUME:
            if (!GetJobDword(KVM_JOBINFO_JOBSTATUS, &status)) return 0;
            if (status & KVM_JOBSTATUS_DELETING) return 1;
            // Only a paused job is resumed; for a running one nothing is sent.
            if (status & KVM_JOBSTATUS_PAUSED) {
                return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_RESUME) ? 1 : 0;
            }
            return 0;
        case KVM_COMMAND_DELETE:
            // The reason goes first so that it is in place when the delete command arrives. A
            // failure here does not stop the deletion.
            SetJobDword(KVM_JOBINFO_DELREASON, request.dwReason);
            return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_DELETE) ? 1 : 0;
        default:
            // The commands 10 to 15 need no check of the job's state and pass unchanged; any other
            // number, such as 9, is dropped.
            if (request.dwCommand >= KVM_COMMAND_BKSAVE &&
                request.dwCommand <= KVM_COMMAND_CLCONT_MSGOFF) {
                return SetJobDword(KVM_JOBINFO_COMMAND, request.dwCommand) ? 1 : 0;
            }
            return 1;
    }
}
