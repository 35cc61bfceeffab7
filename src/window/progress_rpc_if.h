// The progress-meter interface on a print server, called by remote procedure call. A failed
// call (server gone, connection lost) counts as a failed operation, never as a fault.
#pragma once

#include <rpc.h>

#include <memory>

#include "config/win_handles.h"
#include "window/progress_interface.h"

class CProgressRpcIF : public CProgressInterface {
  public:
    // protseq "ncalrpc" (endpoint may be empty: resolved by the endpoint mapper) or "ncacn_np".
    // Calls KVMA_Load on the server; null when the binding or the load fails.
    static std::unique_ptr<CProgressRpcIF> Load(const std::wstring& protseq,
                                                const std::wstring& server,
                                                const std::wstring& endpoint,
                                                const std::wstring& printer,
                                                const std::wstring& moduleName);
    ~CProgressRpcIF() override;  // KVMA_Free, then the binding goes

    PMInterfaceHandle Open(const std::wstring& printer, const std::wstring& port, DWORD dwLevel,
                           DWORD* pdwJobId) override;
    BOOL Close(PMInterfaceHandle h) override;
    BOOL Test(PMInterfaceHandle h) override;
    DWORD GetCurrentJob(PMInterfaceHandle h) override;
    BOOL TestJob(PMInterfaceHandle h, DWORD dwJob) override;
    BOOL SetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, const void* pData) override;
    BOOL GetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, void* pBuffer,
                    DWORD* pdwSize) override;
    void StartProgress(PMInterfaceHandle h, DWORD dwJob) override;
    void EndProgress(PMInterfaceHandle h, DWORD dwJob) override;

  private:
    CProgressRpcIF() = default;

    UniqueRpcBinding m_hBinding;
    unsigned long m_hContext = 0;
};
