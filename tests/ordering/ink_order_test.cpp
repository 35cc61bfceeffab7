// The ink order decision and the ink monitor pop-up on the installed sample package: the
// per-user memory, the ordering and ink monitor stand-ins started with their command files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "ordering/command_file.h"
#include "ordering/ink_monitor.h"
#include "ordering/ink_order.h"
#include "ordering_test_env.h"
#include "support/test_support.h"
#include "config/trace_scope.h"

namespace {

// The log is compared as bytes, so wide text is cut down to ASCII; a character from 0x80 up
// becomes "?" and will not match the log's own spelling of it.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

constexpr const wchar_t* kLevelNames[] = {L"InkOrderLevel_1", L"InkOrderLevel_2",
                                          L"InkOrderLevel_3", L"InkOrderLevel_4"};

class InkOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env.Ready()); }
    void SetLevels(DWORD value) {
        for (const wchar_t* name : kLevelNames) env.SetUserValue(name, value);
    }
    // Spelled out here instead of calling OrderProgramMutexName, so a change to the name shared
    // with the ordering program makes these tests fail.
    std::wstring OrderMutex() const {
        return L"/P " + env.UserKey().substr(env.UserKey().find_last_of(L'\\') + 1) +
               L"/M K_VORD1.EXE";
    }
    OrderingTestEnv env;
};

TEST_F(InkOrderTest, OffersOncePerBorderWithTheSmartCommandText) {
    // With 20 remembered for each ink, the lowest level 15 (border 10) is due at once.
    SetLevels(20);
    CInkOrder order(env.OrderPrinter());
    ASSERT_EQ(order.IsEnable(), 1);
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 40, 15, 80})), 1);
    std::string log = env.WaitForEntries(1);
    const std::string program = Narrow(SampleDriverDir()) + "\\K_VORD1.EXE";
    EXPECT_NE(log.find("program=" + program), std::string::npos) << log;
    EXPECT_NE(log.find("cmdline=\"" + program + "\" /FU \""), std::string::npos) << log;
    // The /L digits are the four levels in hex: 60, 40, 15 and 80 become 3C, 28, 0F and 50. The
    // /IC digits are the ink codes that StatusWithLevels assigns.
    for (const std::string& line : std::vector<std::string>{
             " /ASMRT\n", " /T \"AUTO20\"\n", " /P \"" + Narrow(env.Printer()) + "\"\n",
          " /D \"KORVA KV-1000 Series\"\n", " /M \"KV-1000\"\n", " /O \"LPT1:\"\n",
          "/L \"3C280F50\"\n", "/N \"02040301\"\n", "/IC \"03050401\"\n", "/TC \"",
          "/CN \"00000000\"\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The program must have let go of its mutex before the next steps: the border it moves is read
    // below, and while it runs each further offer would be refused for that reason alone.
    WaitForMutexGone(OrderMutex());
    EXPECT_EQ(env.UserValue(L"InkOrderLast_3"), 15u);
    EXPECT_EQ(env.UserValue(kLevelNames[0]), 10u);  // the ordering side moved the border on

    // The same levels again, and the next poll a little lower: no second offer for 20.
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 40, 15, 80})), 0);
    // 12 still has border 10, which is not below the remembered 10. 9 has border 5, which is, and
    // so the next call offers AUTO10.
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 40, 12, 80})), 0);
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 40, 9, 80})), 1);
    log = env.WaitForEntries(2);
    EXPECT_EQ(OrderingTestEnv::CountEntries(log), 2u);
    EXPECT_NE(log.find(" /T \"AUTO10\"\n"), std::string::npos) << log;
    WaitForMutexGone(OrderMutex());
}

TEST_F(InkOrderTest, ReplacementResetsTheMemory) {
    const DWORD before[] = {60, 3, 50, 80};
    // Seeds the levels of an earlier poll. Ink 2 at 3 is what makes the coming 95 count as a
    // replacement.
    for (int i = 0; i < 4; ++i) {
        env.SetUserValue((L"InkOrderLast_" + std::to_wstring(i + 1)).c_str(), before[i]);
    }
    SetLevels(5);
    // This flag would hold back offers, so the replacement has to clear it along with resetting
    // the borders.
    env.SetUserValue(L"QB_AlreadyPurchased", 1);
    CInkOrder order(env.OrderPrinter());
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 95, 50, 80})), 0);
    // The lowest level after the replacement is 50, which lies above the top line, so all four
    // borders go back to 20 and not only that of the replaced ink.
    for (const wchar_t* name : kLevelNames) EXPECT_EQ(env.UserValue(name), 20u) << name;
    EXPECT_EQ(env.UserValue(L"QB_AlreadyPurchased"), 0u);
    EXPECT_EQ(env.UserValue(L"QB_INKREPLACED"), 1u);
    EXPECT_EQ(env.UserValue(L"InkOrderLast_2"), 95u);
    // A status code is no level: "NA" neither replaces nor is remembered.
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 0xFF, 50, 80})), 0);
    EXPECT_EQ(env.UserValue(L"InkOrderLast_2"), 95u);
    // The environment removes the log when it is built, so an empty text means that neither call
    // led to an entry.
    EXPECT_EQ(env.OrderingTestEnv::Log(), "");
}

TEST_F(InkOrderTest, StateValuesAndTheRunningProgram) {
    CInkOrder order(env.OrderPrinter());
    // Only the second value exists before the call. Initialising must fill in the missing ones
    // with 20 and leave this 5 alone.
    env.SetUserValue(kLevelNames[1], 5);
    EXPECT_EQ(order.InitInkOrderLevel(), 1);
    EXPECT_EQ(env.UserValue(kLevelNames[0]), 20u);
    EXPECT_EQ(env.UserValue(kLevelNames[1]), 5u);
    env.SetUserValue(L"InkOrderDisable", 1);
    order.SetDisableState();
    EXPECT_EQ(env.UserValue(L"InkOrderDisable"), 0u);

    EXPECT_EQ(order.CheckPopupState(), 0);
    // The test plays the running program by owning its mutex; no process is needed. The borders
    // are then set so that the levels would be due, which leaves the mutex as the reason for the
    // 0.
    UniqueHandle running(CreateMutexW(nullptr, TRUE, OrderMutex().c_str()));
    EXPECT_EQ(order.CheckPopupState(), 1);
    SetLevels(20);
    EXPECT_EQ(order.PopupInkOrder(StatusWithLevels({60, 40, 15, 80})), 0);
    running.reset();

    // Four empty inks are the strongest case for an offer, so the 0 below can only come from the
    // key that does not exist.
    InkOrderPrinter noKey = env.OrderPrinter();
    noKey.strCurrentUserKey = L"Software\\KVTestNoSuchKey\\P0";
    CInkOrder orphan(noKey);
    EXPECT_EQ(orphan.InitInkOrderLevel(), 0);
    EXPECT_EQ(orphan.PopupInkOrder(StatusWithLevels({0, 0, 0, 0})), 0);  // offers need the key
}

// Offers follow the printer's own switch first and the driver's default after it.
TEST_F(InkOrderTest, OfferSwitchAndDriverBorderLines) {
    const std::wstring path =
        std::wstring(regnames::kModelKeyPrefix) + kSampleDriver + regnames::kIoUrlSuffix;
    CRegKey machine;
    ASSERT_TRUE(machine.Open(HKEY_LOCAL_MACHINE, path, true));
    machine.WriteDword(L"EnablePopup", 1);
    machine.WriteSz(L"BorderLine", L"30,15,8,0");
    SetLevels(30);

    // The machine-wide switch is already 1, so a 0 here shows that the printer's own value wins.
    env.SetUserValue(L"IoEnablePopup", 0);
    EXPECT_EQ(CInkOrder(env.OrderPrinter()).PopupInkOrder(StatusWithLevels({60, 40, 10, 80})), 0);
    EXPECT_EQ(env.UserValue(L"InkOrderLast_3"), static_cast<DWORD>(-1));  // nothing ran

    CRegKey user;
    ASSERT_TRUE(user.Open(HKEY_CURRENT_USER, env.UserKey(), false, KEY_ALL_ACCESS));
    // The value has to be gone, not 0, for the driver's default to be consulted.
    user.DeleteValue(L"IoEnablePopup");
    // The lines are now 30, 15, 8, 0: level 10 has border 8, below the remembered 30, and the line
    // above it is 15.
    EXPECT_EQ(CInkOrder(env.OrderPrinter()).PopupInkOrder(StatusWithLevels({60, 40, 10, 80})), 1);
    const std::string log = env.WaitForEntries(1);
    EXPECT_NE(log.find(" /T \"AUTO10\"\n"), std::string::npos) << log;  // 15, second position
    WaitForMutexGone(OrderMutex());

    machine.DeleteValue(L"EnablePopup");
    // The ordering program has moved the borders on, so they are put back to 30; otherwise the
    // missing switch would not be the only reason for the 0.
    SetLevels(30);
    EXPECT_EQ(CInkOrder(env.OrderPrinter()).PopupInkOrder(StatusWithLevels({60, 40, 10, 80})), 0);
    // Closed before the deletion because a deleted registry key lingers until its last handle is
    // closed.
    machine.Close();
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
}

// Two status windows in two processes see the same printer: one offer between them.
TEST_F(InkOrderTest, OnceAcrossTwoProcesses) {
    SetLevels(20);
    // The peer inherits this variable and passes it on to the program it starts, which then holds
    // its mutex long enough for the second peer to meet it.
    SetEnvironmentVariableW(L"KV_STANDIN_HOLD_MS", L"1500");
    auto runPeer = [&] {
        std::wstring cmd = L"\"" + TestBinDir() + L"ink_order_peer.exe\" \"" + env.Printer() +
                           L"\" \"" + env.UserKey() + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into its command line, hence the writable buffer from
        // cmd.data().
        if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi)) {
            // Distinct from the 0 and 1 of a decision and from the 100 the peer returns for
            // missing arguments.
            return -1;
        }
        UniqueHandle process(pi.hProcess), thread(pi.hThread);
        WaitForSingleObject(pi.hProcess, 30000);
        // If the wait runs out, the code read is STILL_ACTIVE (259), which matches none of the
        // expected results.
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        return static_cast<int>(code);
    };
    EXPECT_EQ(runPeer(), 1);
    env.WaitForEntries(1);
    EXPECT_EQ(runPeer(), 0);  // the ordering program still runs
    WaitForMutexGone(OrderMutex());
    EXPECT_EQ(runPeer(), 0);  // it moved the border on
    // Gives a program started by mistake the time to write its entry before the count.
    Sleep(300);
    EXPECT_EQ(OrderingTestEnv::CountEntries(env.Log()), 1u);
}

// Unquoted, a path with a blank would start "...\Korva.exe" with the rest as arguments.
TEST_F(InkOrderTest, QuotedProgramPathWithABlank) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring root = std::wstring(temp) + L"kvq" + std::to_wstring(GetCurrentProcessId());
    const std::wstring folder = root + L"\\Korva Order";
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring program = folder + L"\\K_VORD1.EXE";
    const std::wstring decoy = root + L"\\Korva.exe";
    ASSERT_TRUE(CopyFileW((SampleDriverDir() + L"\\K_VORD1.EXE").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((SampleDriverDir() + L"\\K_VINKM1.EXE").c_str(), decoy.c_str(), FALSE));

    TraceScope trace(L"test");
    EXPECT_EQ(StartWithCommandFile(program, L" /A\n /P \"" + env.Printer() + L"\"\n", trace), 1);
    const std::string log = env.WaitForEntries(1);
    EXPECT_NE(log.find("[order]\nprogram=" + Narrow(program) + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[inkmonitor]"), std::string::npos) << log;
    // A quote inside the path would end the quoting early, so no command line is built for it.
    EXPECT_EQ(CommandFileCommandLine(L"C:\\a\"b.exe", L"C:\\t.tmp"), L"");
    WaitForMutexGone(OrderMutex());
    // The mutex can vanish shortly before the process does, and Windows does not delete the file
    // of a running program.
    Sleep(200);
    DeleteFileW(program.c_str());
    DeleteFileW(decoy.c_str());
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(root.c_str());
}

// A start that cannot happen leaves no command file behind and says so.
TEST_F(InkOrderTest, FailedStartsLeaveNothing) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring own = std::wstring(temp) + L"kvt" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(own.c_str(), nullptr);
    wchar_t savedTmp[MAX_PATH] = {}, savedTemp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH);
    GetEnvironmentVariableW(L"TEMP", savedTemp, MAX_PATH);
    // GetTempPathW looks at TMP first and TEMP after it, so both are redirected. The environment
    // fixed its log path earlier and is not affected.
    SetEnvironmentVariableW(L"TMP", own.c_str());
    SetEnvironmentVariableW(L"TEMP", own.c_str());
    TraceScope trace(L"test");
    EXPECT_EQ(StartWithCommandFile(own + L"\\K_VNONE.EXE", L" /A\n", trace), 0);
    WIN32_FIND_DATAW found{};
    // The folder was created for this test, so a K_V* file in it can only be a leftover of the
    // failed start.
    HANDLE search = FindFirstFileW((own + L"\\K_V*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left: " << Narrow(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);

    // No temporary folder to write to: the program is not started.
    SetEnvironmentVariableW(L"TMP", (own + L"\\missing").c_str());
    SetEnvironmentVariableW(L"TEMP", (own + L"\\missing").c_str());
    EXPECT_EQ(StartWithCommandFile(SampleDriverDir() + L"\\K_VORD1.EXE", L" /A\n", trace), 0);
    SetEnvironmentVariableW(L"TMP", savedTmp);
    SetEnvironmentVariableW(L"TEMP", savedTemp);
    RemoveDirectoryW(own.c_str());
    // A program started against expectation needs time to log before the empty log proves
    // anything.
    Sleep(500);
    EXPECT_EQ(env.Log(), "");
}

TEST_F(InkOrderTest, InkMonitorOncePerInkUntilItRecovers) {
    // Only ink 1 gets a memory key; the call for ink 2 further down relies on its absence.
    const std::wstring inkKey = env.UserKey() + L"\\IC_JP\\PopupInk01";
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, inkKey, true));
    CInkMonitor monitor(env.UserKey());
    auto exec = [&](const wchar_t* kind, int ink) {
        return monitor.InkMonitorExec(env.Printer(), kSampleDriver, kSamplePort, kSampleModel, kind,
                                      ink);
    };
    EXPECT_EQ(exec(L"L", 1), 1);
    std::string log = env.WaitForEntries(1);
    EXPECT_NE(log.find("/PPOP\n /p\"" + Narrow(env.Printer()) +
                       "\"\n /d\"KORVA KV-1000 Series\"\n /o\"LPT1:\"\n /m\"KV-1000\"\n"
                       " /PS \"L\"\n /X \"01\"\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("program=" + Narrow(SampleDriverDir()) + "\\K_VINKM1.EXE"),
              std::string::npos);
    // The default 9 is none of the values in use, so a missing value cannot pass for a remembered
    // one.
    EXPECT_EQ(key.ReadDword(L"Popup", 9), 1u);
    const std::wstring mutex = InkMonitorMutexName(env.Printer(), 1);
    // Waiting here makes sure the next refusal comes from the remembered value and not from a
    // program that is still open.
    WaitForMutexGone(mutex);
    EXPECT_EQ(exec(L"L", 1), 0);
    EXPECT_EQ(exec(L"E", 1), 1);  // used up after low: once
    env.WaitForEntries(2);
    WaitForMutexGone(mutex);
    EXPECT_EQ(key.ReadDword(L"Popup", 9), 2u);
    EXPECT_EQ(exec(L"E", 1), 0);
    EXPECT_EQ(exec(L"L", 1), 0);
    key.WriteDword(L"Popup", 0);  // the status window saw the ink recover
    EXPECT_EQ(exec(L"L", 1), 1);
    env.WaitForEntries(3);
    WaitForMutexGone(mutex);

    // While the program shows ink 1, a second start for it is refused by its mutex.
    key.WriteDword(L"Popup", 1);
    SetEnvironmentVariableW(L"KV_STANDIN_HOLD_MS", L"1500");
    EXPECT_EQ(exec(L"E", 1), 1);
    env.WaitForEntries(4);
    key.WriteDword(L"Popup", 0);
    EXPECT_EQ(exec(L"L", 1), 0);
    WaitForMutexGone(mutex);

    EXPECT_EQ(exec(L"L", 2), 0);  // no memory key for ink 2
    // With the remembered value at 0, IsPopup alone blocks the start.
    key.WriteDword(L"Popup", 0);
    key.WriteDword(L"IsPopup", 1);
    EXPECT_EQ(exec(L"L", 1), 0);
    key.WriteDword(L"IsPopup", 0);
    // An empty port name is refused although the memory would now allow the pop-up.
    EXPECT_EQ(monitor.InkMonitorExec(env.Printer(), kSampleDriver, L"", kSampleModel, L"L", 1), 0);
    // The four entries are the starts that returned 1: low, empty, low after recovery, and the
    // held one. None of the refused calls added another.
    EXPECT_EQ(OrderingTestEnv::CountEntries(env.Log()), 4u);
}

}  // namespace
