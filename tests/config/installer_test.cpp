/*
 * Exercises installation of the driver package at three levels: the files and machine values it
 * leaves behind, the printers it adds and removes, and the exit codes of kvinstall.exe. The
 * in-process tests first call EnsureSamplePackage and then drive a CPackageInstaller of their own;
 * the last test starts the program as a child process instead. File write times taken before and
 * after a repeated install show whether an unchanged file was left alone. Results are checked
 * through separate reads of the registry, the spooler and the file system, not just through what
 * the installer returns.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/driver_files.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "package_installer.h"
#include "sample_package.h"
#include "support/test_support.h"

namespace {

// The structure starts zeroed, so a path whose attributes cannot be read gives a zero time instead
// of an indeterminate one.
FILETIME LastWriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The list has a fixed order, so entry i of two snapshots is the same file and SameTimes can
// compare them by position.
std::vector<FILETIME> LastWriteTimes(const std::wstring& dir) {
    std::vector<FILETIME> times;
    for (const wchar_t* file :
         {L"KVM1000.DAT", L"KVD1000.INI", L"KVS1000.INF", L"K_HRDAT1.DLL", L"K_V6M0RD.dll"}) {
        times.push_back(LastWriteTime(dir + L"\\" + file));
    }
    return times;
}

// The sizes are compared first so that b[i] is in range. CompareFileTime returns 0 just for
// identical times, so even the smallest change counts.
bool SameTimes(const std::vector<FILETIME>& a, const std::vector<FILETIME>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (CompareFileTime(&a[i], &b[i]) != 0) return false;
    }
    return true;
}

}  // namespace

TEST(PackageInstaller, InstallsDriverFilesAndMachineValues) {
    std::wstring error;
    ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    const std::wstring dir = CPackageInstaller::DriverDirectory();
    for (const wchar_t* file : {L"KVM1000.DAT", L"KVD1000.INI", L"KVS1000.INF", L"K_HRDAT1.DLL"}) {
        EXPECT_TRUE(FileExists(dir + L"\\" + file)) << file;
    }
    DriverFiles files;
    ASSERT_TRUE(FindDriverFilesByDriver(kSampleDriverName, false, &files));
    // Windows paths ignore letter case, so the directory from the spooler is compared without it.
    // The registry value below must match the spooler's spelling exactly.
    EXPECT_EQ(lstrcmpiW(files.strDriverDir.c_str(), dir.c_str()), 0);

    CRegKey driver;
    ASSERT_TRUE(driver.Open(HKEY_LOCAL_MACHINE,
                            std::wstring(regnames::kDriverKeyPrefix) + kSampleDriverName, false));
    EXPECT_EQ(driver.ReadSz(regnames::kInstallPath), files.strDriverDir);
    EXPECT_EQ(driver.ReadDword(regnames::kQxApiVersion), 1u);

    // Installing again changes nothing and succeeds, also with the modules loaded.
    const std::vector<FILETIME> before = LastWriteTimes(dir);
    // Windows refuses to open a DLL for writing while it is mapped as an image. An install that
    // wrote over the identical file would fail here, so success depends on recognising it as
    // unchanged.
    HMODULE module = LoadLibraryW((dir + L"\\K_HRDAT1.DLL").c_str());
    CPackageInstaller again(TestBinDir() + L"..\\driver-package");
    EXPECT_TRUE(again.Install()) << again.LastError().c_str();
    FreeLibrary(module);
    EXPECT_TRUE(SameTimes(LastWriteTimes(dir), before));
}

// Other processes read the installed files all the time, and Wine's spooler holds each driver
// file unshared for a moment whenever a process asks for a driver's information. Such a moment
// must not make an unchanged file look changed and get it rewritten under its readers.
TEST(PackageInstaller, AFileHeldForAMomentIsLeftAloneAndAChangedOneIsReplacedWhole) {
    std::wstring error;
    ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so the folder name is appended
    // directly.
    const std::wstring package = std::wstring(temp) + UniqueName(L"kvpackage");
    ASSERT_TRUE(CreateDirectoryW(package.c_str(), nullptr));
    // The driver directory is shared with other test processes. The process id in the name keeps
    // this test's rewrites away from the sample files and from a parallel run.
    const std::wstring name = L"KVX" + std::to_wstring(GetCurrentProcessId()) + L".INI";
    const std::wstring source = package + L"\\" + name;
    const std::wstring installed = CPackageInstaller::DriverDirectory() + L"\\" + name;
    // True only when the file was opened and every byte was written. The handle is local to the
    // lambda, so the source is closed again before Install reads it.
    auto write = [&](const std::string& text) {
        UniqueFile file(CreateFileW(source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        return file &&
               WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) &&
               written == text.size();
    };
    // Held as the spooler holds it, or open for reading as another process has it.
    auto holdFor150Ms = [&](DWORD sharing) {
        // The file is opened on the calling thread, so it is already held when this lambda returns
        // and Install starts. The shared pointer keeps the handle alive in the thread after the
        // lambda's own locals are gone.
        auto held = std::make_shared<UniqueFile>(CreateFileW(installed.c_str(), GENERIC_READ,
                                                             sharing, nullptr, OPEN_EXISTING,
                                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(*held);
        return std::thread([held] {
            Sleep(150);
            held->reset();
        });
    };

    CPackageInstaller installer(package);
    ASSERT_TRUE(write("[DriverInfo]\r\nSADatI=KVS1000.INF\r\n"));
    ASSERT_TRUE(installer.Install()) << installer.LastError().c_str();
    ASSERT_EQ(ReadFileBytes(installed), ReadFileBytes(source));
    const FILETIME first = LastWriteTime(installed);

    // With sharing 0 any other attempt to open the file for reading fails until the 150 ms are
    // over, so Install has to wait out the hold before it can compare contents.
    std::thread release = holdFor150Ms(0);
    EXPECT_TRUE(installer.Install()) << installer.LastError().c_str();
    // The join must come before release is assigned again below: assigning to a std::thread that
    // is still joinable ends the program.
    release.join();
    EXPECT_TRUE(SameTimes({LastWriteTime(installed)}, {first}));

    // Only one digit differs and both texts are 34 bytes long, so a comparison of sizes alone
    // would miss the change.
    ASSERT_TRUE(write("[DriverInfo]\r\nSADatI=KVS2000.INF\r\n"));
    release = holdFor150Ms(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_TRUE(installer.Install()) << installer.LastError().c_str();
    release.join();
    EXPECT_EQ(ReadFileBytes(installed), ReadFileBytes(source));
    WIN32_FIND_DATAW found{};
    // The pattern covers names such as KVX4242.INI.4242.new for process 4242. FindFirstFileW
    // reports no match as INVALID_HANDLE_VALUE, which is the passing case.
    HANDLE leftover = FindFirstFileW((installed + L"*.new").c_str(), &found);
    EXPECT_EQ(leftover, INVALID_HANDLE_VALUE) << "a temporary file was left beside";
    if (leftover != INVALID_HANDLE_VALUE) FindClose(leftover);

    DeleteFileW(installed.c_str());
    DeleteFileW(source.c_str());
    RemoveDirectoryW(package.c_str());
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
        std::wstring command = L"\"" + TestBinDir() + L"kvinstall.exe\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line buffer, so it gets the string's own
        // writable data and not a literal. The result -1 marks a program that did not start and
        // equals none of the expected codes.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return -1;
        }
        UniqueHandle thread(process.hThread);
        UniqueHandle handle(process.hProcess);
        // If the wait runs out, the exit code read below is STILL_ACTIVE (259), which is neither 0
        // nor 2, so a hanging program fails the test.
        WaitForSingleObject(handle.get(), 60000);
        DWORD code = 0;
        GetExitCodeProcess(handle.get(), &code);
        return static_cast<int>(code);
    };
    EXPECT_EQ(run(L"install --printer \"" + name + L"\" --port LPT1:"), 0);
    EXPECT_EQ(GetPrinterDriverName(name), kSampleDriverName);
    EXPECT_EQ(run(L"uninstall --printer \"" + name + L"\""), 0);
    EXPECT_EQ(GetPrinterDriverName(name), L"");
    // A printer without a port, an unknown command and no command at all are usage errors and
    // share exit code 2.
    EXPECT_EQ(run(L"install --printer only-a-printer"), 2);
    EXPECT_EQ(run(L"frobnicate"), 2);
    EXPECT_EQ(run(L""), 2);
}
