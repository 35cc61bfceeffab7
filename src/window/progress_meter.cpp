#include "window/progress_meter.h"

#include <winspool.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "config/os_version.h"
#include "config/printer_handle.h"
#include "config/trace_scope.h"
#include "interface/module_state.h"
#include "window/progress_local_if.h"
#include "window/progress_rpc_if.h"
#include "window/progress_rules.h"
#include "window/window_messages.h"

namespace {

constexpr wchar_t kDefaultIFName[] = L"kvipgi10.dll";
constexpr wchar_t kDefaultServiceName[] = L"KORVA_PM_RPCV2_01";
constexpr DWORD kPollMs = 1000;
constexpr DWORD kStatusRoundMs = 10;

// Shared by every meter of the process: a meter's construction clears it, Destroy sets it.
std::atomic<LONG> g_lShuttingDown{0};

std::mutex g_hookLock;
std::function<void(ProgressTransportInputs&)> g_transportInputsHook;

// Level-1 job information, or empty when the spooler has no data for the job.
std::vector<BYTE> QueryJob(HANDLE printer, DWORD dwJobId) {
    return FetchSpoolerData([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetJobW(printer, dwJobId, 1, buffer, size, needed) != FALSE;
    });
}

std::wstring JobDataType(HANDLE printer, DWORD dwJobId) {
    std::vector<BYTE> job = QueryJob(printer, dwJobId);
    if (job.empty()) return {};
    const auto* info = reinterpret_cast<const JOB_INFO_1W*>(job.data());
    return info->pDatatype ? info->pDatatype : L"";
}

DWORD SystemMajorVersion() {
    OSVERSIONINFOW info;
    return QueryOsVersion(&info) ? info.dwMajorVersion : 6;
}

bool ReadDebugFlag() {
    UniqueHKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Korva\\VRO3\\Debug", 0, KEY_READ,
                      key.put()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), L"EnableProgress", nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return false;
    }
    return value != 0;
}

const wchar_t* TrueFalse(BOOL b) {
    return b ? L"TRUE" : L"FALSE";
}

class CriticalSectionLock {
  public:
    explicit CriticalSectionLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~CriticalSectionLock() { LeaveCriticalSection(m_cs); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  private:
    CRITICAL_SECTION* m_cs;
};

}  // namespace

CProgressMeter::CProgressMeter() {
    InitializeCriticalSection(&m_cs);
    g_lShuttingDown = 0;
    m_strProgressIFName = kDefaultIFName;
    m_hWake.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

CProgressMeter::~CProgressMeter() {
    Destroy();
    DeleteCriticalSection(&m_cs);
}

void CProgressMeter::SetTransportInputsHook(std::function<void(ProgressTransportInputs&)> hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_transportInputsHook = std::move(hook);
}

int CProgressMeter::Initialize(const std::wstring& printer, const std::wstring& port,
                               const ProgressMeterConfig& config) {
    TraceScope trace(L"CProgressMeter::Initialize");
    if (!m_hWake) return -1;
    CriticalSectionLock lock(&m_cs);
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
    CriticalSectionLock lock(&m_cs);
    if (kind == PM_OPTION_NOTICEWND) {
        m_hNoticeWnd = reinterpret_cast<HWND>(value);
    } else if (kind == PM_OPTION_AUTOCLEAR) {
        m_dwAutoClear = static_cast<DWORD>(value);
    }
}

HWND CProgressMeter::GetNoticeWindow() {
    CriticalSectionLock lock(&m_cs);
    return m_hNoticeWnd;
}

bool CProgressMeter::AddPMJob(DWORD dwJobId, DWORD dwOption) {
    TraceScope trace(L"CProgressMeter::AddPMJob");
    trace.Write(L"dwJobId = 0x%08x, dwOption = 0x%08x\n", dwJobId, dwOption);
    UniqueHandle previous;
    {
        CriticalSectionLock lock(&m_cs);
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
    if (previous) WaitForSingleObject(previous.get(), INFINITE);
    ResetEvent(m_hWake.get());
    m_hThread.reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!m_hThread) {
        trace.Write(L"CreateThread failed %lu\n", GetLastError());
        CriticalSectionLock lock(&m_cs);
        m_bWorkerRunning = false;
    }
    return true;
}

size_t CProgressMeter::GetJobCount() {
    CriticalSectionLock lock(&m_cs);
    return m_JobArray.size();
}

DWORD CProgressMeter::GetJobId(size_t index) {
    CriticalSectionLock lock(&m_cs);
    return index < m_JobArray.size() ? m_JobArray[index].first : 0;
}

void CProgressMeter::RemoveJob(size_t index) {
    CriticalSectionLock lock(&m_cs);
    if (index < m_JobArray.size()) m_JobArray.erase(m_JobArray.begin() + index);
}

bool CProgressMeter::GetWaitReason(DWORD* lpdwWaitReason) {
    TraceScope trace(L"CProgressMeter::GetWaitReason");
    CriticalSectionLock lock(&m_cs);
    if (m_dwWaitReason == 0) return false;
    *lpdwWaitReason = SelectWaitReason(m_dwWaitReason);
    trace.Write(L"SelectReason : *lpdwWaitReason = 0x%08x\n", *lpdwWaitReason);
    return true;
}

void CProgressMeter::ClearWaitReason(DWORD dwReason) {
    TraceScope trace(L"CProgressMeter::ClearWaitReason");
    CriticalSectionLock lock(&m_cs);
    m_dwWaitReason &= ~dwReason;
    trace.Write(L"dwWaitReason = 0x%08x\n", m_dwWaitReason);
}

void CProgressMeter::CancelJob(DWORD dwJobId, DWORD dwReason) {
    TraceScope trace(L"CProgressMeter::CancelJob");
    trace.Write(L"dwReason : 0x%08x\n", dwReason);
    CriticalSectionLock lock(&m_cs);
    m_Request = {dwJobId, KVM_COMMAND_DELETE, dwReason};
}

void CProgressMeter::PauseJob(DWORD dwJobId) {
    CriticalSectionLock lock(&m_cs);
    m_Request = {dwJobId, KVM_COMMAND_PAUSE, 0};
}

void CProgressMeter::ResumeJob(DWORD dwJobId) {
    CriticalSectionLock lock(&m_cs);
    m_Request = {dwJobId, KVM_COMMAND_RESUME, 0};
}

void CProgressMeter::SendInkSaveCommand(DWORD dwJobId, DWORD dwAnswer) {
    TraceScope trace(L"CProgressMeter::SendInkSaveCommand");
    trace.Write(L"dwJobId = 0x%08x, dwAnswer = %lu\n", dwJobId, dwAnswer);
    CriticalSectionLock lock(&m_cs);
    m_Request.dwJobId = dwJobId;
    if (dwAnswer <= 5) m_Request.dwCommand = KVM_COMMAND_BKSAVE + dwAnswer;
}

bool CProgressMeter::GetProgressData(CProgressInfo* pInfo) {
    CriticalSectionLock lock(&m_cs);
    if (!m_bCurrentValid) return false;
    pInfo->SetProgressData(m_Current);
    return true;
}

PMInkSetID CProgressMeter::GetInkSetID() {
    CriticalSectionLock lock(&m_cs);
    return m_InkSetID;
}

void CProgressMeter::Destroy() {
    if (!m_hThread) return;
    TraceScope trace(L"CProgressMeter::Destroy");
    g_lShuttingDown = 1;
    m_bStopping = true;
    SetEvent(m_hWake.get());
    // The worker may be sending message 1056 to this very thread: serve sent messages while
    // waiting, or both would wait for each other.
    HANDLE thread = m_hThread.get();
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            continue;
        }
        if (r != WAIT_OBJECT_0) WaitForSingleObject(thread, INFINITE);
        break;
    }
    m_hThread.reset();
    CriticalSectionLock lock(&m_cs);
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

DWORD WINAPI CProgressMeter::ThreadProc(LPVOID param) {
    auto* self = static_cast<CProgressMeter*>(param);
    try {
        self->RunWorker();
    } catch (...) {
        TraceScope trace(L"CProgressMeter::ThreadProc");
        trace.Write(L"*** Error *** : worker stopped by an exception\n");
        self->m_pIF.reset();
        CriticalSectionLock lock(&self->m_cs);
        self->m_bWorkerRunning = false;
    }
    return 0;
}

void CProgressMeter::RunWorker() {
    for (;;) {
        ProgressMain();
        CriticalSectionLock lock(&m_cs);
        // A job added while this worker was leaving would otherwise wait for the next one.
        if (m_JobArray.empty() || ShuttingDown()) {
            m_bWorkerRunning = false;
            return;
        }
        m_dwStartJobId = m_JobArray.front().first;
    }
}

void CProgressMeter::ProgressMain() {
    TraceScope trace(L"CProgressMeter::ProgressMain");
    std::wstring name;
    int level;
    {
        CriticalSectionLock lock(&m_cs);
        name = m_strProgressIFName;
        level = m_nProgressIFLevel;
    }
    bool loaded = KVMA_Load(name);
    if (!loaded && level == 2) {
        {
            CriticalSectionLock lock(&m_cs);
            m_strProgressIFName = kDefaultIFName;
            m_nProgressIFLevel = 1;
        }
        loaded = KVMA_Load(kDefaultIFName);
    }
    if (!loaded) {
        trace.Write(L"*** Error *** : KVMA_Load : hKvmaInst == NULL\n");
        DeleteOldestJob();
        return;
    }

    while (IsJobRemaining() && !ShuttingDown()) {
        std::vector<DWORD> jobs;
        DWORD ifLevel;
        {
            CriticalSectionLock lock(&m_cs);
            for (const auto& job : m_JobArray) jobs.push_back(job.first);
            ifLevel = static_cast<DWORD>(m_nProgressIFLevel);
        }
        m_hProgMeterIF = 0;
        for (DWORD openJob : jobs) {
            trace.Write(
                L"enter : KVMA_Open : PrinterName = %ls, PortName = %ls, ProgressIFLevel = %d, "
                L"OpenJobID = 0x%08x\n",
                m_strPrinter.c_str(), m_strPort.c_str(), ifLevel, openJob);
            DWORD jobInOut = openJob;
            m_hProgMeterIF = m_pIF->Open(m_strPrinter, m_strPort, ifLevel, &jobInOut);
            trace.Write(L"exit : KVMA_Open : m_hProgMeterIF = 0x%llx\n",
                        static_cast<unsigned long long>(m_hProgMeterIF));
            if (m_hProgMeterIF) break;
        }
        if (m_hProgMeterIF) {
            while (!ShuttingDown() && m_pIF->Test(m_hProgMeterIF)) {
                m_dwJobId = m_pIF->GetCurrentJob(m_hProgMeterIF);
                DWORD winJob = 0;
                DWORD option = 0;
                if (!GetJobDword(KVM_JOBINFO_WINJOBID, &winJob)) {
                    trace.Write(L"*** Error *** : KVMA_GetJobInfo\n");
                } else if (FindJob(winJob, &option)) {
                    {
                        CriticalSectionLock lock(&m_cs);
                        std::memset(&m_Current, 0, sizeof(m_Current));
                        m_bCurrentValid = false;
                        m_Current.dwJobId = winJob;
                        m_Current.dwParam = option;
                    }
                    SetJobHostInfo();
                    DWORD wait = 0;
                    HWND notice;
                    {
                        CriticalSectionLock lock(&m_cs);
                        notice = m_hNoticeWnd;
                    }
                    if (GetJobDword(KVM_JOBINFO_WAITREASON, &wait) && (wait & KVM_WAIT_NOTICE) &&
                        notice) {
                        SendMessageW(notice, WM_PROGRESSIF_NOTICE, 0, 0);
                    }
                    trace.Write(L"CheckWaitReason[1st]\n");
                    if (CheckWaitReason(winJob)) ProgressMeterProc(winJob);
                    if (ShuttingDown()) break;
                    PostToNotice(WM_PROGRESSIF_STATUS, winJob);
                    RemoveJobId(winJob);
                    m_dwJobId = 0;
                }
                if (!Pause(kPollMs)) break;
            }
            ClearCurrent();
            m_pIF->Close(m_hProgMeterIF);
            m_hProgMeterIF = 0;
        } else {
            trace.Write(L"*** Error *** : KVMA_Open : m_hProgMeterIF == NULL\n");
        }
        if (!Pause(kPollMs)) break;
    }
    KVMA_Free();
}

bool CProgressMeter::KVMA_Load(const std::wstring& moduleName) {
    TraceScope trace(L"CProgressMeter::KVMA_Load");
    std::wstring service;
    DWORD startJob;
    {
        CriticalSectionLock lock(&m_cs);
        service = m_strServiceName;
        startJob = m_dwStartJobId;
    }
    trace.Write(
        L"enter : KVMA_Load : ProgressIFName = %ls, PrinterName = %ls, StartWinJobID = "
        L"0x%08x, ServiceName = %ls\n",
        moduleName.c_str(), m_strPrinter.c_str(), startJob, service.c_str());

    ProgressTransportInputs in;
    in.bPlatformNT = DetectPlatformNT() != 0;
    in.strPrinter = m_strPrinter;
    in.dwMajorVersion = SystemMajorVersion();
    if (in.bPlatformNT && m_strPrinter.rfind(L"\\\\", 0) == 0) {
        UniquePrinter printer = OpenPrinterForUse(m_strPrinter);
        if (printer) {
            in.strDataType = JobDataType(printer.get(), startJob);
            DWORD type = 0;
            DWORD value = 0;
            DWORD needed = 0;
            if (GetPrinterDataW(printer.get(), const_cast<wchar_t*>(L"EMFDespoolingSetting"), &type,
                                reinterpret_cast<BYTE*>(&value), sizeof(value),
                                &needed) == ERROR_SUCCESS) {
                in.bDespoolSettingFound = true;
                in.dwDespoolSetting = value;
            }
        }
        wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (GetComputerNameW(computer, &size)) in.strComputer = computer;
    }
    {
        std::lock_guard<std::mutex> hookLock(g_hookLock);
        if (g_transportInputsHook) g_transportInputsHook(in);
    }
    trace.Write(L"DataType = %ls, EMFDespoolingSetting = %d/%lu, Computer = %ls, Version = %lu\n",
                in.strDataType.c_str(), in.bDespoolSettingFound ? 1 : 0, in.dwDespoolSetting,
                in.strComputer.c_str(), in.dwMajorVersion);
    ProgressTransportChoice choice = ChooseProgressTransport(in);
    switch (choice.kind) {
        case ProgressTransport::LocalRpc:
            m_pIF = CProgressRpcIF::Load(L"ncalrpc", L"", L"", m_strPrinter, moduleName);
            break;
        case ProgressTransport::NamedPipe:
            m_pIF = CProgressRpcIF::Load(
                L"ncacn_np", choice.strServer,
                L"\\pipe\\" + (service.empty() ? std::wstring(kDefaultServiceName) : service),
                m_strPrinter, moduleName);
            break;
        case ProgressTransport::Local:
            m_pIF = CProgressLocalIF::Load(moduleName);
            break;
    }
    trace.Write(L"exit : KVMA_Load : transport %d, %ls\n", static_cast<int>(choice.kind),
                m_pIF ? L"loaded" : L"failed");
    return m_pIF != nullptr;
}

void CProgressMeter::KVMA_Free() {
    m_pIF.reset();
}

bool CProgressMeter::IsJobRemaining() {
    TraceScope trace(L"CProgressMeter::IsJobRemaining");
    bool debug;
    std::vector<DWORD> jobs;
    {
        CriticalSectionLock lock(&m_cs);
        debug = m_bDebug;
        for (const auto& job : m_JobArray) jobs.push_back(job.first);
    }
    if (!debug && !jobs.empty()) {
        UniquePrinter printer = OpenPrinterForUse(m_strPrinter);
        if (printer) {
            for (DWORD job : jobs) {
                if (QueryJob(printer.get(), job).empty()) {
                    trace.Write(L"job 0x%08x is gone\n", job);
                    RemoveJobId(job);
                }
            }
        } else {
            trace.Write(L"OpenPrinter failed %lu\n", GetLastError());
        }
    }
    CriticalSectionLock lock(&m_cs);
    m_bJobRemaining = !m_JobArray.empty();
    if (!m_bJobRemaining) trace.Write(L"size of m_JobArray = 0\n");
    return m_bJobRemaining;
}

void CProgressMeter::DeleteOldestJob() {
    TraceScope trace(L"CProgressMeter::DeleteOldestJob");
    trace.Write(L"Delete Oldest Job\n");
    CriticalSectionLock lock(&m_cs);
    if (!m_JobArray.empty()) m_JobArray.erase(m_JobArray.begin());
}

bool CProgressMeter::FindJob(DWORD dwJobId, DWORD* pdwOption) {
    CriticalSectionLock lock(&m_cs);
    for (const auto& job : m_JobArray) {
        if (job.first == dwJobId) {
            *pdwOption = job.second;
            return true;
        }
    }
    return false;
}

void CProgressMeter::RemoveJobId(DWORD dwJobId) {
    CriticalSectionLock lock(&m_cs);
    std::erase_if(m_JobArray, [dwJobId](const auto& job) { return job.first == dwJobId; });
}

void CProgressMeter::ClearCurrent() {
    CriticalSectionLock lock(&m_cs);
    std::memset(&m_Current, 0, sizeof(m_Current));
    m_bCurrentValid = false;
    m_Request = {};
}

void CProgressMeter::PostToNotice(UINT msg, DWORD dwWinJobId) {
    HWND notice;
    {
        CriticalSectionLock lock(&m_cs);
        notice = m_hNoticeWnd;
    }
    if (notice) PostMessageW(notice, msg, 0, static_cast<LPARAM>(dwWinJobId));
}

bool CProgressMeter::RequestPending() {
    CriticalSectionLock lock(&m_cs);
    return m_Request.dwCommand != 0;
}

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
    CriticalSectionLock lock(&m_cs);
    if (ok) m_Current.HostInfo = info;
    m_Current.dwHostInfoResult = static_cast<uint32_t>(ok);
}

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
        CriticalSectionLock lock(&m_cs);
        if (docOk) std::memcpy(m_Current.szDocument, got.szDocument, sizeof(got.szDocument));
        StorePaper(paper, got);
        m_Current.dwJobId = dwWinJobId;
    }
    trace.Write(docOk && paper.bOk ? L"success Doc and Property\n" : L"error Doc/Property\n");
    return docOk && paper.bOk;
}

bool CProgressMeter::ReceiveJobStatus(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::ReceiveJobStatus");
    bool needDoc;
    {
        CriticalSectionLock lock(&m_cs);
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
    if (!remainOk) remain = 0;
    DWORD status = 0;
    if (!GetJobDword(KVM_JOBINFO_JOBSTATUS, &status)) {
        trace.Write(L"error KVM_JOBINFO_JOBSTATUS\n");
        return false;
    }
    CriticalSectionLock lock(&m_cs);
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

void CProgressMeter::ProgressMeterProc(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::ProgressMeterProc");
    m_pIF->StartProgress(m_hProgMeterIF, m_dwJobId);
    ReceiveJobInfo(dwWinJobId);
    while (!ShuttingDown() && m_pIF->TestJob(m_hProgMeterIF, m_dwJobId)) {
        SetJobHostInfo();
        DWORD pause = kStatusRoundMs;
        if (CheckWaitReason(dwWinJobId)) {
            if (ReceiveJobStatus(dwWinJobId)) {
                PostToNotice(WM_PROGRESSIF_STATUS, dwWinJobId);
                if (SendJobCommand(dwWinJobId) != 0) pause = kPollMs;
            } else {
                trace.Write(L"error ReceiveJobStatus\n");
            }
        }
        if (!Pause(pause)) break;
    }
    m_pIF->EndProgress(m_hProgMeterIF, m_dwJobId);
    CriticalSectionLock lock(&m_cs);
    m_bCurrentValid = false;
}

bool CProgressMeter::CheckWaitReason(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::CheckWaitReason");
    DWORD word = 0;
    if (!GetJobDword(KVM_JOBINFO_WAITREASON, &word)) {
        trace.Write(L"WaitReason Not Found\n");
        word = 0;
    }
    if (word & KVM_WAIT_ACK) {
        word &= ~KVM_WAIT_ACK;
        SetJobDword(KVM_JOBINFO_WAITREASON, KVM_WAIT_ACK);
    }
    DWORD autoClear;
    {
        CriticalSectionLock lock(&m_cs);
        autoClear = m_dwAutoClear & word;
    }
    if (autoClear) {
        trace.Write(L"AutoClear : dwAutoClearFlag = 0x%08x\n", autoClear);
        SetJobDword(KVM_JOBINFO_WAITREASON, autoClear);
        word &= ~autoClear;
    }
    if (word & KVM_WAIT_INKSET) {
        trace.Write(L"Get Inkset data\n");
        PMInkSetID inkSet{};
        DWORD size = sizeof(inkSet);
        BOOL ok = m_pIF->GetJobInfo(m_hProgMeterIF, m_dwJobId, KVM_JOBINFO_INKSET, &inkSet, &size);
        trace.Write(L"Get Inkset data : Result = %d\n", ok);
        if (ok) {
            CriticalSectionLock lock(&m_cs);
            m_InkSetID = inkSet;
        } else {
            SetJobDword(KVM_JOBINFO_WAITREASON, KVM_WAIT_INKSET);
            word &= ~KVM_WAIT_INKSET;
        }
    }
    if (word != 0) {
        HWND notice;
        {
            CriticalSectionLock lock(&m_cs);
            m_dwWaitReason = word;
            notice = m_hNoticeWnd;
        }
        if (notice) PostMessageW(notice, WM_PROGRESSIF_WAIT, 0, static_cast<LPARAM>(dwWinJobId));
        DWORD seen = word;
        for (;;) {
            {
                CriticalSectionLock lock(&m_cs);
                if (m_dwWaitReason == 0 && seen == 0) break;
            }
            if (!Pause(kPollMs)) return false;
            if (!m_pIF->TestJob(m_hProgMeterIF, m_dwJobId)) {
                trace.Write(L"*** Error *** : KVMA_TestJob\n");
                CriticalSectionLock lock(&m_cs);
                m_dwWaitReason = 0;
                return false;
            }
            if (RequestPending()) {
                trace.Write(L"Sorrel notify command flag on\n");
                SendJobCommand(dwWinJobId);
                CriticalSectionLock lock(&m_cs);
                if (m_dwWaitReason == 0) break;
                continue;
            }
            DWORD now;
            {
                CriticalSectionLock lock(&m_cs);
                now = m_dwWaitReason;
            }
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
    CriticalSectionLock lock(&m_cs);
    m_dwWaitReason = 0;
    return true;
}

int CProgressMeter::SendJobCommand(DWORD dwWinJobId) {
    TraceScope trace(L"CProgressMeter::SendJobCommand");
    Request request;
    {
        CriticalSectionLock lock(&m_cs);
        request = m_Request;
        m_Request = {};
    }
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
            if (status & KVM_JOBSTATUS_DELETING) return 1;
            if (status & KVM_JOBSTATUS_PAUSED) return 0;
            return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_PAUSE) ? 1 : 0;
        case KVM_COMMAND_RESUME:
            if (!GetJobDword(KVM_JOBINFO_JOBSTATUS, &status)) return 0;
            if (status & KVM_JOBSTATUS_DELETING) return 1;
            if (status & KVM_JOBSTATUS_PAUSED) {
                return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_RESUME) ? 1 : 0;
            }
            return 0;
        case KVM_COMMAND_DELETE:
            SetJobDword(KVM_JOBINFO_DELREASON, request.dwReason);
            return SetJobDword(KVM_JOBINFO_COMMAND, KVM_COMMAND_DELETE) ? 1 : 0;
        default:
            if (request.dwCommand >= KVM_COMMAND_BKSAVE &&
                request.dwCommand <= KVM_COMMAND_CLCONT_MSGOFF) {
                return SetJobDword(KVM_JOBINFO_COMMAND, request.dwCommand) ? 1 : 0;
            }
            return 1;
    }
}
