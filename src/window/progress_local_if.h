// The progress-meter interface module of the driver, loaded into this process from the
// running program's directory and called through its exports by ordinal.
#pragma once

#include <memory>

#include "config/win_handles.h"
#include "window/progress_interface.h"

class CProgressLocalIF : public CProgressInterface {
  public:
    // Null when the module or one of its operations is missing.
    static std::unique_ptr<CProgressLocalIF> Load(const std::wstring& moduleName);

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
    using OpenFn = HANDLE(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, DWORD*);
    using HandleFn = BOOL(WINAPI*)(HANDLE);
    using CurrentJobFn = DWORD(WINAPI*)(HANDLE);
    using JobFn = BOOL(WINAPI*)(HANDLE, DWORD);
    using SetInfoFn = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, LPCVOID);
    using GetInfoFn = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, LPVOID, DWORD*);
    using ProgressFn = void(WINAPI*)(HANDLE, DWORD);

    CProgressLocalIF() = default;
    bool Bind();

    UniqueModule m_hModule;
    OpenFn m_pOpen = nullptr;
    HandleFn m_pClose = nullptr;
    HandleFn m_pTest = nullptr;
    CurrentJobFn m_pGetCurrentJob = nullptr;
    JobFn m_pTestJob = nullptr;
    SetInfoFn m_pSetJobInfo = nullptr;
    GetInfoFn m_pGetJobInfo = nullptr;
    ProgressFn m_pStartProgress = nullptr;
    ProgressFn m_pEndProgress = nullptr;
};
