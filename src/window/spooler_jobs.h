// A printer's jobs in the spooler, for the offline cancel: list them and delete one. Wine lists
// no jobs and ignores job control, so tests put a stand-in in front of the spooler.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ISpoolerJobs {
  public:
    virtual ~ISpoolerJobs() = default;
    // Opens the printer with use and administer access; false when that fails.
    virtual bool Open(const std::wstring& printerName) = 0;
    // The job ids in spooler order (level 1 enumeration).
    virtual std::vector<DWORD> JobIds() = 0;
    virtual bool DeleteJob(DWORD jobId) = 0;
    virtual void Close() = 0;
};

// The spooler itself, or the stand-in a test installed.
ISpoolerJobs& SpoolerJobs();
// Installs a stand-in (null: the spooler again); returns the previous one.
ISpoolerJobs* SetSpoolerJobsForTest(ISpoolerJobs* jobs);
