// Fixtures of the configuration tests: the sample package installed in this prefix, printers
// with names unique to the test process, and a private current-user hive.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

// Installs the sample package (once per process); false with a message when that fails.
bool EnsureSamplePackage(std::wstring* error);

// A name no other test process uses: prefix + process id + a counter.
std::wstring UniqueName(const std::wstring& prefix);

// A printer of the sample driver, removed again when the object goes.
class ScopedPrinter {
  public:
    explicit ScopedPrinter(const std::wstring& prefix = L"KV Test");
    ~ScopedPrinter();
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

    const std::wstring& Name() const { return m_strName; }
    bool Added() const { return m_bAdded; }
    void Remove();

  private:
    std::wstring m_strName;
    bool m_bAdded = false;
};

// Redirects HKEY_CURRENT_USER of this process to a fresh private key, so that tests of the
// per-user lists start empty and never meet another process's entries.
class ScopedUserHive {
  public:
    ScopedUserHive();
    ~ScopedUserHive();
    ScopedUserHive(const ScopedUserHive&) = delete;
    ScopedUserHive& operator=(const ScopedUserHive&) = delete;

  private:
    std::wstring m_strKey;
    UniqueHKey m_hKey;
};

// The sample package's driver folder and file paths in this prefix.
std::wstring SampleDriverDir();
std::wstring SampleModelDataFile();

// The installed sample setup data file, edited for one test and restored after it. Tests that
// use it hold the ctest lock "sample_inf".
class SetupFileEdit {
  public:
    SetupFileEdit();
    ~SetupFileEdit();
    SetupFileEdit(const SetupFileEdit&) = delete;
    SetupFileEdit& operator=(const SetupFileEdit&) = delete;
    // Replaces the first line that starts with the text.
    void ReplaceLine(const std::string& start, const std::string& with);

  private:
    void Write(const std::string& text);
    std::wstring m_strPath;
    std::string m_strOriginal;
};
