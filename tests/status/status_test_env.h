// The sample printer as the status tests need it: installed in this prefix, filled into the
// printer information record, its resource module loaded as the library's, and the utility
// stand-in's script and call log under names unique to the running test.
#pragma once

#include <windows.h>

#include <string>

#include "config/sample_package.h"
#include "config/win_handles.h"

class StatusTestEnv {
  public:
    StatusTestEnv();
    ~StatusTestEnv();
    StatusTestEnv(const StatusTestEnv&) = delete;
    StatusTestEnv& operator=(const StatusTestEnv&) = delete;

    // False (with the test failed) when the printer or its record could not be set up.
    bool Ready() const { return m_bReady; }
    const std::wstring& Printer() const { return m_Printer.Name(); }
    // The communication library's view of the printer: channel 0x10000005 with this mode.
    std::string Scenario(unsigned commandMode) const;

    void WriteUtilityScript(const std::string& text) const;
    std::string UtilityLog() const;

  private:
    ScopedUserHive m_Hive;
    ScopedPrinter m_Printer;
    UniqueModule m_hResModule;
    HINSTANCE m_hOldResInstance = nullptr;
    std::wstring m_strScript;
    std::wstring m_strLog;
    bool m_bReady = false;
};

// UTF-8 of a wide string (printer names in scenarios and logs).
std::string Narrow(const std::wstring& text);
