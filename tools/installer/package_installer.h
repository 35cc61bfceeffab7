// Installs the sample driver package into this Wine prefix through the real spooler, adds
// and removes its printers. Used by the installer program, the tests and the demo.
#pragma once

#include <string>

inline constexpr wchar_t kSampleDriverName[] = L"KORVA KV-1000 Series";
inline constexpr wchar_t kSampleDataFile[] = L"KVD1000.INI";
inline constexpr wchar_t kSampleModelID[] = L"KV-1000";

class CPackageInstaller {
  public:
    // packageDir holds the package's files (the build's package folder).
    explicit CPackageInstaller(std::wstring packageDir) : m_strPackageDir(std::move(packageDir)) {}

    // The build's package folder seen from a program in the build's bin folder.
    static std::wstring DefaultPackageDir();

    // Copies the files into the spooler's driver folder, registers the driver and writes the
    // setup data file's install values. Safe to repeat and to run from several processes.
    bool Install();
    // Removes the driver's printers, the driver, its install values and its files.
    bool Uninstall();
    // An existing printer of that name is kept as it is.
    bool AddPackagePrinter(const std::wstring& printerName, const std::wstring& portName,
                           const std::wstring& driverName = kSampleDriverName);
    // True when the printer is gone afterwards.
    bool RemovePackagePrinter(const std::wstring& printerName);

    // Registers one more driver whose data file (a name in the driver folder) was copied there
    // beforehand, so that a test can edit its own driver's files without touching the sample's.
    bool RegisterDriverCopy(const std::wstring& driverName, const std::wstring& dataFileName);
    // Removes the copy's printers and the driver; its files stay to the caller.
    bool RemoveDriverCopy(const std::wstring& driverName);

    // The driver folder the files go to (spooler driver directory + "\3").
    static std::wstring DriverDirectory();
    const std::wstring& LastError() const { return m_strError; }

  private:
    bool CopyPackageFiles(const std::wstring& driverDir);
    bool InstallFile(const std::wstring& from, const std::wstring& to);
    bool RegisterDriver(const std::wstring& driverName, const std::wstring& dataFile);
    bool WriteInstallValues(bool remove);
    bool Fail(const std::wstring& what);

    std::wstring m_strPackageDir;
    std::wstring m_strError;
};
