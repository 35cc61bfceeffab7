// The meter's worker: loads the progress-meter interface over the transport that serves the
// printer, opens it for the queued jobs and follows each job while the interface knows it.
#include "window/progress_meter.h"

#include <winspool.h>

#include <cstring>
#include <mutex>

#include "config/os_version.h"
#include "config/printer_handle.h"
#include "config/trace_scope.h"
#include "window/progress_local_if.h"
#include "window/progress_rpc_if.h"
#include "window/window_messages.h"

namespace {

// Pipe name used when no service name has been set.
constexpr wchar_t kDefaultServiceName[] = L"KORVA_PM_RPCV2_01";

// Guards the hook, which is shared by all meters and may be set on another thread than the
// worker's.
std::mutex g_hookLock;
std::function<void(ProgressTransportInputs&)> g_transportInputsHook;

// Level-1 job information, or empty when the spooler has no data for the job.
std::vector<BYTE> QueryJob(HANDLE printer, DWORD dwJobId) {
    return FetchSpoolerData([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetJobW(printer, dwJobId, 1, buffer, size, needed) != FALSE;
    });
}

// An empty result, for a job the spooler no longer has, contains no "EMF" and so leads to the
// Local transport.
std::wstring JobDataType(HANDLE printer, DWORD dwJobId) {
    std::vector<BYTE> job = QueryJob(printer, dwJobId);
    if (job.empty()) return {};
    const auto* info = reinterpret_cast<const JOB_INFO_1W*>(job.data());
    // pDatatype points into the job buffer, so the text is copied into the returned string before
    // the buffer goes.
    return info->pDatatype ? info->pDatatype : L"";
}

DWORD SystemMajorVersion() {
    OSVERSIONINFOW info;
    // When the version can't be read, 6 is assumed, and remote transport then needs the printer's
    // despooling setting.
    return QueryOsVersion(&info) ? info.dwMajorVersion : 6;
}

}  // namespace

void CProgressMeter::SetTransportInputsHook(std::function<void(ProgressTransportInputs&)> hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_transportInputsHook = std::move(hook);
}

DWORD WINAPI CProgressMeter::ThreadProc(LPVOID param) {
    auto* self = static_cast<CProgressMeter*>(param);
    // No exception may leave a thread procedure, as that would end the process. The handler drops
    // the interface and clears the running flag, which would otherwise go on reporting a worker
    // that has ended.
    try {
        self->RunWorker();
    } catch (...) {
        TraceScope trace(L"CProgressMeter::ThreadProc");
        trace.Write(L"*** Error *** : worker stopped by an exception\n");
        self->m_pIF.reset();
        ScopedLock lock(self->m_cs);
        self->m_bWorkerRunning = false;
    }
    return 0;
}

void CProgressMeter::RunWorker() {
    for (;;) {
        ProgressMain();
        // Testing the queue and clearing the flag under one lock leaves no gap in which a job
        // could be added under m_cs and be missed.
        ScopedLock lock(m_cs);
        // A job added while this worker was leaving would otherwise wait for the next one.
        if (m_JobArray.empty() || ShuttingDown()) {
            m_bWorkerRunning = false;
            return;
        }
        // The next pass looks up the data type of this job to choose its transport.
        m_dwStartJobId = m_JobArray.front().first;
    }
}

void CProgressMeter::ProgressMain() {
    TraceScope trace(L"CProgressMeter::ProgressMain");
    std::wstring name;
    int level;
    {
        // Name and level are copied together, so they belong to the same setting and the slow load
        // runs without the lock.
        ScopedLock lock(m_cs);
        name = m_strProgressIFName;
        level = m_nProgressIFLevel;
    }
    bool loaded = KVMA_Load(name);
    // A level 2 module that fails to load is replaced by the default one at level 1. The members
    // are changed too, so later passes start with the default and Open gets the matching level.
    if (!loaded && level == 2) {
        {
            ScopedLock lock(m_cs);
            m_strProgressIFName = kDefaultIFName;
            m_nProgressIFLevel = 1;
        }
        loaded = KVMA_Load(kDefaultIFName);
    }
    if (!loaded) {
        trace.Write(L"*** Error *** : KVMA_Load : hKvmaInst == NULL\n");
        // Dropping one job makes the retry in RunWorker finite: with three jobs queued and a load
        // that keeps failing, the queue is empty after three passes. Without this the worker would
        // loop for good.
        DeleteOldestJob();
        return;
    }

    while (IsJobRemaining() && !ShuttingDown()) {
        std::vector<DWORD> jobs;
        DWORD ifLevel;
        {
            ScopedLock lock(m_cs);
            // A copy of the ids lets the Open calls, which may go to a server, run without holding
            // m_cs.
            for (const auto& job : m_JobArray) jobs.push_back(job.first);
            ifLevel = static_cast<DWORD>(m_nProgressIFLevel);
        }
        m_hProgMeterIF = 0;
        // Tries the jobs in queue order and stops at the first that yields a handle.
        for (DWORD openJob : jobs) {
            trace.Write(
                L"enter : KVMA_Open : PrinterName = %ls, PortName = %ls, ProgressIFLevel = %d, "
                L"OpenJobID = 0x%08x\n",
                m_strPrinter.c_str(), m_strPort.c_str(), ifLevel, openJob);
            // Open takes the id by pointer and may change it, so it gets a copy and the loop keeps
            // its own.
            DWORD jobInOut = openJob;
            m_hProgMeterIF = m_pIF->Open(m_strPrinter, m_strPort, ifLevel, &jobInOut);
            trace.Write(L"exit : KVMA_Open : m_hProgMeterIF = 0x%llx\n",
                        static_cast<unsigned long long>(m_hProgMeterIF));
            if (m_hProgMeterIF) break;
        }
        if (m_hProgMeterIF) {
            while (!ShuttingDown() && m_pIF->Test(m_hProgMeterIF)) {
                // This is the interface's current job; the queue is searched by the Windows job
                // id, which is read next.
                m_dwJobId = m_pIF->GetCurrentJob(m_hProgMeterIF);
                DWORD winJob = 0;
                DWORD option = 0;
                if (!GetJobDword(KVM_JOBINFO_WINJOBID, &winJob)) {
                    trace.Write(L"*** Error *** : KVMA_GetJobInfo\n");
                } else if (FindJob(winJob, &option)) {
                    {
                        // Clearing the record and setting the new id under one lock keeps a reader
                        // that holds m_cs from seeing the old job's data under the new id.
                        ScopedLock lock(m_cs);
                        std::memset(&m_Current, 0, sizeof(m_Current));
                        m_bCurrentValid = false;
                        m_Current.dwJobId = winJob;
                        m_Current.dwParam = option;
                    }
                    SetJobHostInfo();
                    DWORD wait = 0;
                    HWND notice;
                    {
                        ScopedLock lock(m_cs);
                        // The handle is copied first because SendMessageW waits for the window to
                        // finish; a handler that needs m_cs would deadlock if the lock were still
                        // held here.
                        notice = m_hNoticeWnd;
                    }
                    if (GetJobDword(KVM_JOBINFO_WAITREASON, &wait) && (wait & KVM_WAIT_NOTICE) &&
                        notice) {
                        SendMessageW(notice, WM_PROGRESSIF_NOTICE, 0, 0);
                    }
                    trace.Write(L"CheckWaitReason[1st]\n");
                    // When CheckWaitReason returns false the job is not followed, yet it is still
                    // reported and taken off the queue below.
                    if (CheckWaitReason(winJob)) ProgressMeterProc(winJob);
                    // Shutdown leaves before the status message and the removal, so the job stays
                    // queued.
                    if (ShuttingDown()) break;
                    PostToNotice(WM_PROGRESSIF_STATUS, winJob);
                    RemoveJobId(winJob);
                    m_dwJobId = 0;
                }
                if (!Pause(kPollMs)) break;
            }
            // The shared record and request are wiped before the handle closes, so that readers
            // don't keep the data of a closed session.
            ClearCurrent();
            m_pIF->Close(m_hProgMeterIF);
            m_hProgMeterIF = 0;
        } else {
            trace.Write(L"*** Error *** : KVMA_Open : m_hProgMeterIF == NULL\n");
        }
        // Also spaces out the attempts when no job could be opened.
        if (!Pause(kPollMs)) break;
    }
    KVMA_Free();
}

// Collects the facts that decide the transport, lets the hook change them, asks
// ChooseProgressTransport and loads the matching implementation into m_pIF. A null m_pIF is the
// failure result.
bool CProgressMeter::KVMA_Load(const std::wstring& moduleName) {
    TraceScope trace(L"CProgressMeter::KVMA_Load");
    std::wstring service;
    DWORD startJob;
    {
        ScopedLock lock(m_cs);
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
    // Other names have no server part and would end up Local anyway, so the spooler is not asked
    // about them.
    if (in.bPlatformNT && m_strPrinter.rfind(L"\\\\", 0) == 0) {
        UniquePrinter printer = OpenPrinterForUse(m_strPrinter);
        if (printer) {
            in.strDataType = JobDataType(printer.get(), startJob);
            DWORD type = 0;
            DWORD value = 0;
            DWORD needed = 0;
            // On failure the found flag stays false, which from version 6 on rules out both RPC
            // transports.
            if (GetPrinterDataW(printer.get(), const_cast<wchar_t*>(L"EMFDespoolingSetting"), &type,
                                reinterpret_cast<BYTE*>(&value), sizeof(value),
                                &needed) == ERROR_SUCCESS) {
                in.bDespoolSettingFound = true;
                in.dwDespoolSetting = value;
            }
        }
        wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        // If the name can't be read it stays empty, matches no server, and an eligible printer
        // goes over the named pipe.
        if (GetComputerNameW(computer, &size)) in.strComputer = computer;
    }
    {
        // The lock is held while the hook runs, so the hook must not call SetTransportInputsHook
        // itself.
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

// Drops the queued jobs that the spooler no longer knows, then reports whether some are left. In
// debug mode the spooler is not asked and the queue stays as it is.
bool CProgressMeter::IsJobRemaining() {
    TraceScope trace(L"CProgressMeter::IsJobRemaining");
    bool debug;
    std::vector<DWORD> jobs;
    {
        ScopedLock lock(m_cs);
        debug = m_bDebug;
        for (const auto& job : m_JobArray) jobs.push_back(job.first);
    }
    if (!debug && !jobs.empty()) {
        UniquePrinter printer = OpenPrinterForUse(m_strPrinter);
        // If the printer can't be opened, nothing is known about its jobs and none is dropped.
        if (printer) {
            // Walks the copied ids, because RemoveJobId takes the lock and changes m_JobArray.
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
    ScopedLock lock(m_cs);
    // Reads the queue again under the lock, as jobs may have been added during the spooler calls.
    m_bJobRemaining = !m_JobArray.empty();
    if (!m_bJobRemaining) trace.Write(L"size of m_JobArray = 0\n");
    return m_bJobRemaining;
}

void CProgressMeter::DeleteOldestJob() {
    TraceScope trace(L"CProgressMeter::DeleteOldestJob");
    trace.Write(L"Delete Oldest Job\n");
    ScopedLock lock(m_cs);
    if (!m_JobArray.empty()) m_JobArray.erase(m_JobArray.begin());
}

bool CProgressMeter::FindJob(DWORD dwJobId, DWORD* pdwOption) {
    ScopedLock lock(m_cs);
    for (const auto& job : m_JobArray) {
        if (job.first == dwJobId) {
            *pdwOption = job.second;
            return true;
        }
    }
    return false;
}

void CProgressMeter::RemoveJobId(DWORD dwJobId) {
    ScopedLock lock(m_cs);
    // Removes each entry with this id, duplicates included; an unknown id changes nothing.
    std::erase_if(m_JobArray, [dwJobId](const auto& job) { return job.first == dwJobId; });
}

void CProgressMeter::ClearCurrent() {
    ScopedLock lock(m_cs);
    std::memset(&m_Current, 0, sizeof(m_Current));
    m_bCurrentValid = false;
    m_Request = {};
}

void CProgressMeter::PostToNotice(UINT msg, DWORD dwWinJobId) {
    HWND notice;
    {
        ScopedLock lock(m_cs);
        notice = m_hNoticeWnd;
    }
    // Posted and not sent, so the worker doesn't wait for the window; lParam carries the Windows
    // job id.
    if (notice) PostMessageW(notice, msg, 0, static_cast<LPARAM>(dwWinJobId));
}
