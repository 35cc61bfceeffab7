// The service that monitors a shared printer: its state in the service control manager, and
// its installation and removal through the service program of the driver.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

class CSharedMonitorService {
  public:
    // serviceName: the install-data name; empty means the generic service and the program in
    // the system folder.
    CSharedMonitorService(std::wstring printerName, std::wstring driverName,
                          std::wstring serviceName);

    // -2 the service manager does not open, -1 no such service, 0 its status unreadable,
    // 2 running, 1 otherwise.
    int State() const;
    // 1 installs (copies the program, then starts it with "/IS"), 0 removes ("/R"). 1 when
    // started; 254 without the program file; 255 when no path is known.
    int Set(int install) const;
    // Remove, wait until the service is gone (20 checks, 500 ms apart), copy, install.
    int Update() const;

    const std::wstring& ServiceName() const { return m_strServiceName; }

    // Test seams: the manager's open (Wine grants every right, so a refusal is simulated) and
    // the wait between the checks of an update.
    using OpenManagerFn = SC_HANDLE (*)(DWORD access);
    static void SetOpenManagerForTest(OpenManagerFn fn);
    static void SetUpdatePollForTest(DWORD ms);

  private:
    std::wstring m_strPrinterName;
    std::wstring m_strDriverName;
    std::wstring m_strServiceName;  // as given: decides the destination folder
};
