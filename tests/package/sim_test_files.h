// The scenario and call log files of one simulator test, and the path of the package's
// stand-in modules.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// A module of the sample driver package folder, as a Windows path.
std::wstring PackageModulePath(const wchar_t* file);

// Resolves an entry point by name into a typed pointer; a missing one fails the test.
template <typename T>
void BindExport(HMODULE module, T& entry, const char* name) {
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(entry, nullptr) << name;
}

// Writes the scenario next to the test executable under names unique to the running test and
// points the simulator at them through its environment variables. Removes both files at the end.
class SimFiles {
  public:
    explicit SimFiles(const std::string& scenario);
    ~SimFiles();
    SimFiles(const SimFiles&) = delete;
    SimFiles& operator=(const SimFiles&) = delete;

    // Replaces the scenario; the new file always differs in size, so the change is seen even
    // within one time-stamp tick.
    void Rewrite(const std::string& scenario);
    std::string Log() const;
    const std::wstring& scenarioPath() const { return m_scenario; }

  private:
    std::wstring m_scenario;
    std::wstring m_log;
    size_t m_size = 0;
};
