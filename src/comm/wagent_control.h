// Control of the status agent library named in the driver data ("WAgentControlDll").
#pragma once

#include <windows.h>

#include <string>

#include "comm/wagent_defs.h"
#include "config/win_handles.h"

class CWAgentControl {
  public:
    CWAgentControl();
    ~CWAgentControl();
    CWAgentControl(const CWAgentControl&) = delete;
    CWAgentControl& operator=(const CWAgentControl&) = delete;

    // 1 when the library is loaded and the printer name kept.
    int Bind(const std::wstring& driverName, const std::wstring& printerName);
    // Request 1 install, 2 install then start when not running, 3 uninstall. -1 not bound;
    // 1 run at once (no window or message); 0 started on the worker, which posts
    // (message, request, result) to the window when done.
    int Request(int request, HWND hWnd, UINT message);
    // The state CheckWAgent reports, or -1.
    int Check();

  private:
    int RunRequest(int request);
    void WaitForWorker();
    static unsigned __stdcall WorkerMain(void* self);

    wchar_t m_szPrinterName[MAX_PATH] = {};
    int m_bBound = 0;
    UniqueModule m_hModule;
    PFN_InstallWAgent m_pInstallWAgent = nullptr;
    PFN_StartWAgent m_pStartWAgent = nullptr;
    PFN_CheckWAgent m_pCheckWAgent = nullptr;
    PFN_UninstallWAgent m_pUninstallWAgent = nullptr;
    UniqueHandle m_hWorker;
    int m_nRequest = 0;
    HWND m_hWnd = nullptr;
    UINT m_uMessage = 0;
    CriticalSection m_cs;
};
