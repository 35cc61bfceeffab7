#include "window/progress_meter.h"

#include <atomic>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/thread_wait.h"
#include "config/trace_scope.h"

namespace {

// Shared by every meter of the process: a meter's construction clears it, Destroy sets it.
std::atomic<LONG> g_lShuttingDown{0};

bool ReadDebugFlag() {
    CRegKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, regnames::kDebugKey, false, KEY_READ)) return false;
    return key.ReadDword(regnames::kEnableProgress, 0) != 0;
}

}  // namespace

CProgressMeter::CProgressMeter() {
    g_lShuttingDown = 0;
    m_strProgressIFName = kDefaultIFName;
    m_hWake.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

CProgressMeter::~CProgressMeter() {
    Destroy();
}

int CProgressMeter::Initialize(const std::wstring& printer, const std::wstring& port,
                               const ProgressMeterConfig& config) {
    TraceScope trace(L"CProgressMeter::Initialize");
    if (!m_hWake) return -1;
    ScopedLock lock(m_cs);
    if (m_bInitialized) return 0;
    m_strPrinter = printer;
    m_strPort = port;
    m_strProgressIFName = kDefaultIFName;
    m_nProgressIFLevel = 1;
    std::wstring name;
    if (config.readDriverValue) name = config.readDriverValue(L"ProgressDllName");
    if (name.empty() && config.readProgressMeterI) name = config.readProgressMeterI();
    if (!name.empty()) {
        m_strProgressIFName = name;
        m_nProgressIFLevel = 2;
    } else {
        trace.Write(L"I/F name not found\n");
    }
    m_strServiceName.clear();
    if (config.readDriverValue) m_strServiceName = config.readDriverValue(L"VROSRV_INTERNALNAME");
    m_bDebug = ReadDebugFlag();
    trace.Write(L"ProgressIFName = %ls, Level = %d, ServiceName = %ls, Debug = %d\n",
                m_strProgressIFName.c_str(), m_nProgressIFLevel, m_strServiceName.c_str(),
                m_bDebug ? 1 : 0);
    m_bInitialized = true;
    return 1;
}

void CProgressMeter::SetOption(int kind, ULONG_PTR value) {
    ScopedLock lock(m_cs);
    if (kind == PM_OPTION_NOTICEWND) {
        m_hNoticeWnd = reinterpret_cast<HWND>(value);
    } else if (kind == PM_OPTION_AUTOCLEAR) {
        m_dwAutoClear = static_cast<DWORD>(value);
    }
}

HWND CProgressMeter::GetNoticeWindow() {
    ScopedLock lock(m_cs);
    return m_hNoticeWnd;
}

bool CProgressMeter::AddPMJob(DWORD dwJobId, DWORD dwOption) {
    TraceScope trace(L"CProgressMeter::AddPMJob");
    trace.Write(L"dwJobId = 0x%08x, dwOption = 0x%08x\n", dwJobId, dwOption);
    UniqueHandle previous;
    {
        ScopedLock lock(m_cs);
        for (const auto& job : m_JobArray) {
            if (job.first == dwJobId) return false;
        }
        m_JobArray.emplace_back(dwJobId, dwOption);
        if (m_bWorkerRunning) return true;
        // A worker that cleared its running mark under this lock makes no further calls.
        previous = std::move(m_hThread);
        m_bWorkerRunning = true;
        m_dwStartJobId = dwJobId;
    }
    if (previous) WaitServingSentMessages(previous.get(), INFINITE);
    ResetEvent(m_hWake.get());
    m_hThread.reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!m_hThread) {
        trace.Write(L"CreateThread failed %lu\n", GetLastError());
        ScopedLock lock(m_cs);
        m_bWorkerRunning = false;
    }
    return true;
}

size_t CProgressMeter::GetJobCount() {
    ScopedLock lock(m_cs);
    return m_JobArray.size();
}

DWORD CProgressMeter::GetJobId(size_t index) {
    ScopedLock lock(m_cs);
    return index < m_JobArray.size() ? m_JobArray[index].first : 0;
}

void CProgressMeter::RemoveJob(size_t index) {
    ScopedLock lock(m_cs);
    if (index < m_JobArray.size()) m_JobArray.erase(m_JobArray.begin() + index);
}

std::vector<DWORD> CProgressMeter::GetJobIds() {
    ScopedLock lock(m_cs);
    std::vector<DWORD> ids;
    ids.reserve(m_JobArray.size());
    for (const auto& job : m_JobArray) ids.push_back(job.first);
    return ids;
}

bool CProgressMeter::WorkerRunning() {
    ScopedLock lock(m_cs);
    return m_bWorkerRunning;
}

bool CProgressMeter::RemoveJobById(DWORD dwJobId) {
    ScopedLock lock(m_cs);
    for (auto it = m_JobArray.begin(); it != m_JobArray.end(); ++it) {
        if (it->first != dwJobId) continue;
        m_JobArray.erase(it);
        return true;
    }
    return false;
}

bool CProgressMeter::GetWaitReason(DWORD* lpdwWaitReason) {
    TraceScope trace(L"CProgressMeter::GetWaitReason");
    ScopedLock lock(m_cs);
    if (m_dwWaitReason == 0) return false;
    *lpdwWaitReason = SelectWaitReason(m_dwWaitReason);
    trace.Write(L"SelectReason : *lpdwWaitReason = 0x%08x\n", *lpdwWaitReason);
    return true;
}

void CProgressMeter::ClearWaitReason(DWORD dwReason) {
    TraceScope trace(L"CProgressMeter::ClearWaitReason");
    ScopedLock lock(m_cs);
    m_dwWaitReason &= ~dwReason;
    trace.Write(L"dwWaitReason = 0x%08x\n", m_dwWaitReason);
}

void CProgressMeter::CancelJob(DWORD dwJobId, DWORD dwReason) {
    TraceScope trace(L"CProgressMeter::CancelJob");
    trace.Write(L"dwReason : 0x%08x\n", dwReason);
    ScopedLock lock(m_cs);
    m_Request = {dwJobId, KVM_COMMAND_DELETE, dwReason};
}

void CProgressMeter::PauseJob(DWORD dwJobId) {
    ScopedLock lock(m_cs);
    m_Request = {dwJobId, KVM_COMMAND_PAUSE, 0};
}

void CProgressMeter::ResumeJob(DWORD dwJobId) {
    ScopedLock lock(m_cs);
    m_Request = {dwJobId, KVM_COMMAND_RESUME, 0};
}

bool CProgressMeter::PauseOrResumeCurrent() {
    ScopedLock lock(m_cs);
    const DWORD job = m_bCurrentValid ? m_Current.dwJobId : 0;
    const bool resume = m_bCurrentValid && (m_Current.dwJobStatus & KVM_JOBSTATUS_PAUSED) != 0;
    m_Request = {
        job,
        resume ? static_cast<DWORD>(KVM_COMMAND_RESUME) : static_cast<DWORD>(KVM_COMMAND_PAUSE), 0};
    return resume;
}

void CProgressMeter::SendInkSaveCommand(DWORD dwJobId, DWORD dwAnswer) {
    TraceScope trace(L"CProgressMeter::SendInkSaveCommand");
    trace.Write(L"dwJobId = 0x%08x, dwAnswer = %lu\n", dwJobId, dwAnswer);
    ScopedLock lock(m_cs);
    m_Request.dwJobId = dwJobId;
    if (dwAnswer <= 5) m_Request.dwCommand = KVM_COMMAND_BKSAVE + dwAnswer;
}

bool CProgressMeter::GetProgressData(CProgressInfo* pInfo) {
    ScopedLock lock(m_cs);
    if (!m_bCurrentValid) return false;
    pInfo->SetProgressData(m_Current);
    return true;
}

PMInkSetID CProgressMeter::GetInkSetID() {
    ScopedLock lock(m_cs);
    return m_InkSetID;
}

bool CProgressMeter::RequestPending() {
    ScopedLock lock(m_cs);
    return m_Request.dwCommand != 0;
}

void CProgressMeter::Destroy() {
    if (!m_hThread) return;
    TraceScope trace(L"CProgressMeter::Destroy");
    g_lShuttingDown = 1;
    m_bStopping = true;
    SetEvent(m_hWake.get());
    // The worker may be sending message 1056 to this very thread: serve sent messages while
    // waiting, or both would wait for each other.
    if (WaitServingSentMessages(m_hThread.get(), INFINITE) == WAIT_FAILED)
        WaitForSingleObject(m_hThread.get(), INFINITE);
    m_hThread.reset();
    ScopedLock lock(m_cs);
    m_bWorkerRunning = false;
    m_bStopping = false;
}

bool CProgressMeter::ShuttingDown() const {
    return g_lShuttingDown != 0 || m_bStopping;
}

bool CProgressMeter::Pause(DWORD ms) {
    if (ShuttingDown()) return false;
    WaitForSingleObject(m_hWake.get(), ms);
    return !ShuttingDown();
}
