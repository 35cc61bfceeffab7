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

// A printer of the sample driver (or of the named one), removed again when the object goes.
class ScopedPrinter {
  public:
    explicit ScopedPrinter(const std::wstring& prefix = L"KV Test",
                           const std::wstring& driverName = {});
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

// Replaces the first line of a text file that starts with the text; a missing line fails the
// running test, so that an edit can never silently test the unedited file.
void ReplaceFileLine(const std::wstring& path, const std::string& start, const std::string& with);

// A driver of the test's own: copies of the sample's data file, setup data file and model data
// file under names unique to this process, registered with the spooler under a driver name of
// its own. A test edits these copies, never the installed sample files that every other test
// process reads. Printers of the driver, the driver and the copies go with the object.
class PrivateDriver {
  public:
    PrivateDriver();
    ~PrivateDriver();
    PrivateDriver(const PrivateDriver&) = delete;
    PrivateDriver& operator=(const PrivateDriver&) = delete;

    bool Ready() const { return m_bReady; }
    const std::wstring& Name() const { return m_strName; }
    std::wstring DataFile() const { return m_strDir + L"\\" + m_strDataFile; }
    std::wstring SetupFile() const { return m_strDir + L"\\" + m_strSetupFile; }
    std::wstring ModelDataFile() const { return m_strDir + L"\\" + m_strModelFile; }
    void ReplaceSetupLine(const std::string& start, const std::string& with) {
        ReplaceFileLine(SetupFile(), start, with);
    }

  private:
    std::wstring m_strName;
    std::wstring m_strDir;
    std::wstring m_strDataFile;
    std::wstring m_strSetupFile;
    std::wstring m_strModelFile;
    bool m_bReady = false;
};
