/*
 * Checks how the entry icon's launcher is started: the parameter text, the temporary file that
 * carries it, and the conditions under which nothing starts. A stub program is copied under the
 * launcher's name into a folder of its own and writes a log, whose path it gets through an
 * environment variable. The tests read that log to see the command line and parameter file that
 * arrived, or find no log when the start was refused. Registry values under the current user
 * decide whether a start is wanted, so the fixture sets them up and removes them again.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "support/test_support.h"
#include "window/detail_entry_icon.h"

namespace {

// Reads the file as UTF-16, two bytes to a wchar_t on Windows; an odd last byte is dropped.
std::wstring ReadWide(const std::wstring& path) {
    const std::string bytes = ReadFileBytes(path);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

TEST(DetailEntryIcon, ParameterTextAndFile) {
    EXPECT_EQ(L"/TD\n/P4 \"ABCD\"", EntryIconParamText(L"ABCD"));
    const std::wstring text = EntryIconParamText(L"Korva KV-1000");
    const std::wstring path = WriteTempParamFile(text);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(0, path.substr(path.rfind(L'\\') + 1, 3).compare(L"K_V"));
    const std::string bytes = ReadFileBytes(path);
    // For the name ABCD the text has 14 characters, so its file would hold (14 + 1) * 2 = 30
    // bytes.
    ASSERT_EQ((text.size() + 1) * 2, bytes.size());  // the text and its terminating zero
    EXPECT_EQ(text + L'\0', ReadWide(path));
    DeleteFileW(path.c_str());
}

class DetailEntryIconStart : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps the folder, log and registry names of test runs apart.
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // A blank in the folder name: the launcher must still be the one started.
        m_start.strInstallPath = std::wstring(temp) + L"kv detail " + id;
        CreateDirectoryW(m_start.strInstallPath.c_str(), nullptr);
        m_launcher = m_start.strInstallPath + L"\\K_VLNCH1.EXE";
        ASSERT_TRUE(
            CopyFileW((TestBinDir() + KV_LAUNCHER_STUB).c_str(), m_launcher.c_str(), FALSE));
        m_log = std::wstring(temp) + L"kvdetail_launch_" + id + L".txt";
        // An old log would look like a launch, so it goes before the test starts. The variable set
        // next is inherited by the child process.
        DeleteFileW(m_log.c_str());
        SetEnvironmentVariableW(L"KV_DETAIL_LAUNCH_LOG", m_log.c_str());

        m_start.strPrinterName = L"Kv Entry " + id;
        m_start.strDriverName = L"No Such Driver";
        m_start.strTargetKey = L"Software\\KvDetailEntryTest\\P" + id;
        CRegKey target;
        ASSERT_TRUE(target.Open(HKEY_CURRENT_USER, m_start.strTargetKey, true));
        target.WriteDword(regnames::kTrayIconEnable, 1);
    }
    void TearDown() override {
        CRegKey root;
        if (root.Open(HKEY_CURRENT_USER, L"Software", false, KEY_ALL_ACCESS)) {
            root.DeleteSubKeyTree(L"KvDetailEntryTest");
        }
        CRegKey run;
        if (run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_SET_VALUE)) {
            run.DeleteValue(m_start.strPrinterName.c_str());
        }
        // The launcher goes first because RemoveDirectory removes empty folders only.
        DeleteFileW(m_launcher.c_str());
        RemoveDirectoryW(m_start.strInstallPath.c_str());
        DeleteFileW(m_log.c_str());
    }

    // The launcher's log once it has written it; empty after a few seconds without one.
    std::wstring WaitForLaunch() {
        // Waits up to 100 * 50 ms, five seconds, for the file to appear. The extra 100 ms gives
        // the stub time to finish writing it.
        for (int i = 0; i < 100 && GetFileAttributesW(m_log.c_str()) == INVALID_FILE_ATTRIBUTES;
             ++i) {
            Sleep(50);
        }
        Sleep(100);
        return ReadWide(m_log);
    }

    EntryIconStart m_start;
    std::wstring m_launcher, m_log;
    TraceScope m_trace;
};

TEST_F(DetailEntryIconStart, StartsTheLauncherWithItsParameterFile) {
    ASSERT_TRUE(StartEntryIconLauncher(m_start, m_trace));
    const std::wstring log = WaitForLaunch();
    const std::wstring want = L"\"" + m_launcher + L"\" /FU \"";
    // Just the start is compared, as the parameter file's name differs from run to run. The quotes
    // keep the path with its blank in one piece.
    EXPECT_EQ(0, log.compare(0, want.size(), want)) << log;
    const std::wstring text = EntryIconParamText(m_start.strPrinterName);
    EXPECT_NE(std::wstring::npos,
              log.find(L"bytes=" + std::to_wstring((text.size() + 1) * 2) + L"\n" + text))
        << log;
}

TEST_F(DetailEntryIconStart, NothingStartsWhenNotWanted) {
    // Each case spoils one condition of a start that would otherwise succeed, so the refusal can
    // be put down to that condition.
    EntryIconStart running = m_start;
    running.bDialogRunning = true;
    EXPECT_FALSE(StartEntryIconLauncher(running, m_trace));
    EntryIconStart noLauncher = m_start;
    noLauncher.strInstallPath.clear();
    EXPECT_FALSE(StartEntryIconLauncher(noLauncher, m_trace));

    CRegKey run;
    ASSERT_TRUE(run.Open(HKEY_CURRENT_USER, regnames::kRunKey, true));
    run.WriteSz(m_start.strPrinterName.c_str(), L"K_VTRAY1.EXE");
    EXPECT_FALSE(StartEntryIconLauncher(m_start, m_trace));  // registered to run at log-on
    // Removed before the next case; otherwise this entry would still block the start and hide the
    // effect of the disabled tray icon.
    run.DeleteValue(m_start.strPrinterName.c_str());

    CRegKey target;
    target.Open(HKEY_CURRENT_USER, m_start.strTargetKey, false, KEY_SET_VALUE);
    target.WriteDword(regnames::kTrayIconEnable, 0);
    EXPECT_FALSE(StartEntryIconLauncher(m_start, m_trace));
    // One wait covers all four refused calls: a launcher started by any of them would have left
    // its log.
    Sleep(300);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(m_log.c_str()));
}

}  // namespace
