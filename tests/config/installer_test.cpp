/*
 * Checks the package installer by what it leaves behind: driver files in the driver folder,
 * machine registry values, printers known to the spooler, and the exit codes of kvinstall.exe. The
 * first two tests call EnsureSamplePackage before anything else, because they look at an installed
 * package. The command-line test drives the same work through a child process. Printer names come
 * from UniqueName, so that test processes running side by side do not meet on one printer.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "config/driver_files.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "package_installer.h"
#include "sample_package.h"
#include "support/test_support.h"

TEST(PackageInstaller, InstallsDriverFilesAndMachineValues) {
    std::wstring error;
    ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    const std::wstring dir = CPackageInstaller::DriverDirectory();
    for (const wchar_t* file : {L"KVM1000.DAT", L"KVD1000.INI", L"KVS1000.INF", L"K_HRDAT1.DLL"}) {
        EXPECT_TRUE(FileExists(dir + L"\\" + file)) << file;
    }
    DriverFiles files;
    ASSERT_TRUE(FindDriverFilesByDriver(kSampleDriverName, false, &files));
    // Windows paths ignore letter case, so a lookup that returns the folder in another case still
    // passes.
    EXPECT_EQ(lstrcmpiW(files.strDriverDir.c_str(), dir.c_str()), 0);

    CRegKey driver;
    ASSERT_TRUE(driver.Open(HKEY_LOCAL_MACHINE,
                            std::wstring(regnames::kDriverKeyPrefix) + kSampleDriverName, false));
    EXPECT_EQ(driver.ReadSz(regnames::kInstallPath), files.strDriverDir);
    EXPECT_EQ(driver.ReadDword(regnames::kQxApiVersion), 1u);

    // Installing again changes nothing and succeeds, also with the modules loaded.
    HMODULE module = LoadLibraryW((dir + L"\\K_HRDAT1.DLL").c_str());
    CPackageInstaller again(TestBinDir() + L"..\\driver-package");
    EXPECT_TRUE(again.Install()) << again.LastError().c_str();
    FreeLibrary(module);
}

TEST(PackageInstaller, AddsAndRemovesPrinters) {
    std::wstring error;
    ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    CPackageInstaller installer(TestBinDir() + L"..\\driver-package");
    const std::wstring name = UniqueName(L"KV Installer");
    ASSERT_TRUE(installer.AddPackagePrinter(name, L"LPT1:")) << installer.LastError().c_str();
    EXPECT_EQ(GetPrinterDriverName(name), kSampleDriverName);
    EXPECT_TRUE(installer.AddPackagePrinter(name, L"LPT1:"));  // already there
    EXPECT_FALSE(installer.AddPackagePrinter(L"", L"LPT1:"));
    EXPECT_TRUE(installer.RemovePackagePrinter(name));
    EXPECT_EQ(GetPrinterDriverName(name), L"");
    EXPECT_TRUE(installer.RemovePackagePrinter(name));  // already gone
}

TEST(PackageInstaller, CommandLine) {
    const std::wstring name = UniqueName(L"KV Command");
    auto run = [](const std::wstring& arguments) {
        // The program path is quoted because it may contain spaces. The string is not const, as
        // CreateProcessW may write into its command line buffer.
        std::wstring command = L"\"" + TestBinDir() + L"kvinstall.exe\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            // No expected code below is -1, so a program that does not start fails the comparison.
            return -1;
        }
        UniqueHandle thread(process.hThread);
        UniqueHandle handle(process.hProcess);
        // After 60 seconds the wait gives up; the exit code then reads 259 (STILL_ACTIVE), which
        // matches neither 0 nor 2.
        WaitForSingleObject(handle.get(), 60000);
        DWORD code = 0;
        GetExitCodeProcess(handle.get(), &code);
        return static_cast<int>(code);
    };
    EXPECT_EQ(run(L"install --printer \"" + name + L"\" --port LPT1:"), 0);
    EXPECT_EQ(GetPrinterDriverName(name), kSampleDriverName);
    EXPECT_EQ(run(L"uninstall --printer \"" + name + L"\""), 0);
    EXPECT_EQ(GetPrinterDriverName(name), L"");
    // A printer without a port, an unknown command and an empty command line all give exit code 2.
    EXPECT_EQ(run(L"install --printer only-a-printer"), 2);
    EXPECT_EQ(run(L"frobnicate"), 2);
    EXPECT_EQ(run(L""), 2);
}
