// Follows the print jobs the status window was told about through the driver's progress-meter
// interface. A worker thread makes every interface call; the window reads the meter's state
// under its lock, leaves requests in the request slot and hears back through posted messages.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/win_handles.h"
#include "window/progress_info.h"
#include "window/progress_interface.h"
#include "window/progress_job_record.h"
#include "window/progress_rules.h"

// Reads of the driver's configuration, supplied by the caller of Initialize. An unset reader
// or an empty result means "not found".
struct ProgressMeterConfig {
    // Driver-data value of the printer's driver ("ProgressDllName", "VROSRV_INTERNALNAME").
    std::function<std::wstring(const wchar_t* valueName)> readDriverValue;
    // Key "ProgressMeterI" of the driver's data file.
    std::function<std::wstring()> readProgressMeterI;
};

// Options of SetOption.
constexpr int PM_OPTION_NOTICEWND = 1;
constexpr int PM_OPTION_AUTOCLEAR = 2;

class CProgressMeter {
  public:
    CProgressMeter();
    ~CProgressMeter();
    CProgressMeter(const CProgressMeter&) = delete;
    CProgressMeter& operator=(const CProgressMeter&) = delete;

    // -1 lock unusable, 0 already initialised, 1 done.
    int Initialize(const std::wstring& printer, const std::wstring& port,
                   const ProgressMeterConfig& config = {});
    void SetOption(int kind, ULONG_PTR value);
    // The window the notices go to; a wait dialog takes it over and gives it back.
    HWND GetNoticeWindow();

    bool AddPMJob(DWORD dwJobId, DWORD dwOption);
    size_t GetJobCount();
    DWORD GetJobId(size_t index);  // 0 when out of range
    void RemoveJob(size_t index);
    // The listed job ids in list order.
    std::vector<DWORD> GetJobIds();
    // Removes the job from the list; false when it is not listed.
    bool RemoveJobById(DWORD dwJobId);

    bool GetWaitReason(DWORD* lpdwWaitReason);
    void ClearWaitReason(DWORD dwReason);
    void CancelJob(DWORD dwJobId, DWORD dwReason);
    void PauseJob(DWORD dwJobId);
    void ResumeJob(DWORD dwJobId);
    // Under one hold of the lock: resume the current job when its record shows it paused
    // (status bit 0x10), pause it otherwise; job id 0 when no record is current. True when it
    // asked to resume.
    bool PauseOrResumeCurrent();
    void SendInkSaveCommand(DWORD dwJobId, DWORD dwAnswer);
    // Copies the current job record when it is valid.
    bool GetProgressData(CProgressInfo* pInfo);
    PMInkSetID GetInkSetID();
    // True while the request slot holds a command the worker has not taken.
    bool RequestPending();

    // Stops the worker at its next test of the shutting-down flag.
    void Destroy();

    // What Initialize settled on.
    const std::wstring& ProgressIFName() const { return m_strProgressIFName; }
    int ProgressIFLevel() const { return m_nProgressIFLevel; }
    const std::wstring& ServiceName() const { return m_strServiceName; }
    bool WorkerExists() const { return m_hThread.valid(); }
    // True while a worker follows the jobs (it drops listed jobs the spooler no longer holds).
    bool WorkerRunning();

    // Wine's spooler keeps no data type with a job and reads no printer data through a
    // server-qualified name; tests complete what the spooler answered here.
    static void SetTransportInputsHook(std::function<void(ProgressTransportInputs&)> hook);

  private:
    struct Request {
        DWORD dwJobId = 0;
        DWORD dwCommand = 0;
        DWORD dwReason = 0;
    };

    // Paper numbers and, when they came, the three names (into a scratch record).
    struct PaperRead {
        PMPaperId id{};
        bool bOk = false;
        bool bName[3] = {};
    };

    static DWORD WINAPI ThreadProc(LPVOID param);
    void ProgressMain();
    void RunWorker();
    bool KVMA_Load(const std::wstring& moduleName);
    void KVMA_Free();
    bool IsJobRemaining();
    void DeleteOldestJob();
    bool FindJob(DWORD dwJobId, DWORD* pdwOption);
    void RemoveJobId(DWORD dwJobId);
    void ProgressMeterProc(DWORD dwWinJobId);
    bool ReceiveJobInfo(DWORD dwWinJobId);
    bool ReceiveJobStatus(DWORD dwWinJobId);
    PaperRead ReadPaper(PMJobRecord* got);
    void StorePaper(const PaperRead& paper, const PMJobRecord& got);  // under the lock
    bool CheckWaitReason(DWORD dwWinJobId);
    int SendJobCommand(DWORD dwWinJobId);
    void SetJobHostInfo();
    bool GetJobDword(DWORD dwKind, DWORD* pdwValue);
    bool SetJobDword(DWORD dwKind, DWORD dwValue);
    bool GetJobString(DWORD dwKind, char16_t (&dest)[kPMNameChars]);
    void PostToNotice(UINT msg, DWORD dwWinJobId);
    bool ShuttingDown() const;
    // Sleeps, but wakes at once when the meter shuts down. False when it does.
    bool Pause(DWORD ms);
    void ClearCurrent();

    static constexpr wchar_t kDefaultIFName[] = L"kvipgi10.dll";
    static constexpr DWORD kPollMs = 1000;
    static constexpr DWORD kStatusRoundMs = 10;

    CriticalSection m_cs;
    bool m_bInitialized = false;
    std::vector<std::pair<DWORD, DWORD>> m_JobArray;
    PMJobRecord m_Current{};
    bool m_bCurrentValid = false;
    Request m_Request;
    DWORD m_dwWaitReason = 0;
    HWND m_hNoticeWnd = nullptr;
    DWORD m_dwAutoClear = 0;
    bool m_bJobRemaining = false;
    std::wstring m_strPrinter;
    std::wstring m_strPort;
    DWORD m_dwStartJobId = 0;
    std::unique_ptr<CProgressInterface> m_pIF;
    PMInterfaceHandle m_hProgMeterIF = 0;
    DWORD m_dwJobId = 0;  // the interface's id of the job being served
    UniqueHandle m_hThread;
    UniqueHandle m_hWake;  // set by Destroy so that sleeps end at once
    bool m_bWorkerRunning = false;
    bool m_bStopping = false;
    std::wstring m_strProgressIFName;
    int m_nProgressIFLevel = 1;
    std::wstring m_strServiceName;
    bool m_bDebug = false;
    PMInkSetID m_InkSetID{};
};
