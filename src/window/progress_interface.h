// One loaded progress-meter interface: the driver's module in this process or the same
// operations on a print server. Loading is the construction of a transport, freeing its
// destruction; the worker thread of the meter is the only caller.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

using PMInterfaceHandle = uint64_t;  // 0: no interface handle

class CProgressInterface {
  public:
    virtual ~CProgressInterface() = default;

    virtual PMInterfaceHandle Open(const std::wstring& printer, const std::wstring& port,
                                   DWORD dwLevel, DWORD* pdwJobId) = 0;
    virtual BOOL Close(PMInterfaceHandle h) = 0;
    virtual BOOL Test(PMInterfaceHandle h) = 0;
    virtual DWORD GetCurrentJob(PMInterfaceHandle h) = 0;
    virtual BOOL TestJob(PMInterfaceHandle h, DWORD dwJob) = 0;
    // The data's size follows from the kind (see the kinds of the job record).
    virtual BOOL SetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, const void* pData) = 0;
    virtual BOOL GetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, void* pBuffer,
                            DWORD* pdwSize) = 0;
    virtual void StartProgress(PMInterfaceHandle h, DWORD dwJob) = 0;
    virtual void EndProgress(PMInterfaceHandle h, DWORD dwJob) = 0;
};
