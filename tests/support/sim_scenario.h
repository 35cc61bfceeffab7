// The printer simulator's scenario and call log for one test, chosen before the library loads,
// and the paths of the package's stand-in modules.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

class SimScenario {
  public:
    // Writes the scenario under names unique to the running test and process and points the
    // simulator of this process at it through its environment variables. Removes both files
    // at the end.
    explicit SimScenario(const std::string& text);
    ~SimScenario();
    SimScenario(const SimScenario&) = delete;
    SimScenario& operator=(const SimScenario&) = delete;

    // Replaces the scenario at once (written beside, then renamed over). The new file always
    // differs in size from the last one, so the simulator sees the change even within one
    // time-stamp tick.
    void Rewrite(const std::string& text);
    std::string Log() const;
    // Number of call-log lines that contain the text.
    int CountCalls(const std::string& text) const;
    const std::wstring& ScenarioPath() const { return m_strScenario; }

  private:
    std::wstring m_strScenario;
    std::wstring m_strLog;
    size_t m_nSize = 0;
};

// The common scenario body for one printer: device ID with the model, channels as given.
std::string PrinterScenario(const std::wstring& printerName, const std::string& model,
                            const std::string& channels, const std::string& extra = {});

// A module of the sample driver package folder, as a Windows path.
std::wstring PackageModulePath(const wchar_t* file);

// Resolves an entry point by name into a typed pointer; a missing one fails the test.
template <typename T>
void BindExport(HMODULE module, T& entry, const char* name) {
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(entry, nullptr) << name;
}
