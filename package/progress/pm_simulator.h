// Scriptable print jobs for the stand-ins of the progress-meter interface. Platform-free so
// that the module and the server program share it.
//
// Script, one directive a line ('#' starts a comment; names are ASCII):
//   job <spooler id>          starts a job; the following lines describe it
//   document <text>           document name
//   papersource <n> <text>    paper source number and name (also mediatype, papersize)
//   steps <n>                 progress denominator; one step per status round (default 3)
//   endless                   progress never completes
//   seconds <n>               remaining seconds per step (default 5)
//   status <bits>             initial job status word
//   wait <progress> <bits>    wait-reason bits raised when the progress reaches this value
//   inkset <count> <codes..>  ink-set data
//   fail <kind>               reads of this kind fail
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct PmScriptJob {
    uint32_t dwWinJobId = 0;
    std::string strDocument;
    uint16_t wPaper[3] = {};
    std::string strPaperName[3];
    uint32_t dwSteps = 3;
    bool bEndless = false;
    uint32_t dwSecondsPerStep = 5;
    uint32_t dwStatus = 0;
    std::vector<std::pair<uint32_t, uint32_t>> waits;  // (progress, bits)
    std::vector<uint16_t> inkSet;                      // count, then codes
    std::vector<uint32_t> failKinds;
};

// Empty with *error set when a line cannot be read.
std::vector<PmScriptJob> ParsePmScript(const std::string& text, std::string* error);

class PmSimulator {
  public:
    // Every command, acknowledgement and call worth checking goes to the log as one line.
    explicit PmSimulator(std::vector<PmScriptJob> jobs,
                         std::function<void(const std::string&)> log = {});

    uint32_t Open(const std::string& printer, const std::string& port, uint32_t level,
                  uint32_t* pdwJobId);
    bool Close(uint32_t handle);
    bool Test(uint32_t handle);
    uint32_t GetCurrentJob(uint32_t handle);
    bool TestJob(uint32_t handle, uint32_t job);
    // size: bytes that came with the data (the remote form); -1 when unknown.
    bool SetJobInfo(uint32_t handle, uint32_t job, uint32_t kind, const void* data, long size);
    bool GetJobInfo(uint32_t handle, uint32_t job, uint32_t kind, void* buffer, uint32_t* size);
    void StartProgress(uint32_t handle, uint32_t job);
    void EndProgress(uint32_t handle, uint32_t job);
    void Note(const std::string& line) { Log(line); }

  private:
    struct JobState {
        PmScriptJob script;
        uint32_t dwProgress = 0;
        uint32_t dwStatus = 0;
        uint32_t dwWaitWord = 0;
        std::vector<bool> fired;
        bool bDeleted = false;
        bool Finished() const;
    };

    void Log(const std::string& line);
    JobState* Find(uint32_t handle, uint32_t job);
    void RaiseWaits(JobState& job);

    std::mutex m_lock;
    std::vector<JobState> m_jobs;  // interface job id = index + 1
    std::vector<uint32_t> m_openHandles;
    uint32_t m_dwNextHandle = 0x100;
    std::function<void(const std::string&)> m_log;
};
