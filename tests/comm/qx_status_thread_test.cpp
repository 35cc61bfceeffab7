// The status threads against the printer simulator, with the per-user keys in a private hive.
#include <gtest/gtest.h>

#include <string>

#include "comm/detail_qx_status.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "config/win_handles.h"
#include "notice_window.h"
#include "comm/qx_messages.h"
#include "support/sim_scenario.h"

namespace {

constexpr DWORD kWaitMs = 15000;
const wchar_t kPrinter[] = L"KV Status Printer";
const std::string kReply = std::string("@BDC ST\r\n\x06\x00ST:04;\f", 18);

std::string Scenario(const std::string& deviceId, const std::string& channels) {
    return "[printer]\nname = KV Status Printer\nport = USB078\ndevice_id = " + deviceId + "\n" +
           channels;
}
const std::string kStatusChannel =
    "channel = 0x10000005 0x0007\n[status 0x10000005]\nreply = hex \"@BDC ST\\r\\n\" 06 00 "
    "\"ST:04;\" 0C\n";
const std::string kModelId = "MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;";

std::vector<int> Results(const std::vector<MSG>& seen, UINT message) {
    std::vector<int> results;
    for (const MSG& m : seen) {
        if (m.message == message) results.push_back(static_cast<int>(m.wParam));
    }
    return results;
}

std::wstring TargetKey() {
    std::wstring path;
    return GetTargetPrnKey(kPrinter, false, &path) == 0 ? path : std::wstring();
}

class DetailQxStatusTest : public testing::Test {
  protected:
    // Short periods, so that several cycles pass within the bounded waits.
    void Start(CDetailQxStatus& status, const std::wstring& suffix = L"KV\\Status") {
        status.SetPeriods(1, 1);
        ASSERT_EQ(status.Initialize(kPrinter, L"USB078", L"KV-1000", suffix), 1);
        ASSERT_EQ(status.StartStatusThread(window.hwnd(), nullptr, nullptr), 1);
    }
    // Waits for `count` messages of that number and returns the results of all seen.
    std::vector<int> WaitResults(UINT message, size_t count) {
        while (Results(window.Seen(), message).size() < count) {
            if (!window.WaitFor(message, nullptr, kWaitMs)) break;
        }
        return Results(window.Seen(), message);
    }

    ScopedUserHive hive;
    NoticeWindow window;
};

TEST_F(DetailQxStatusTest, DeviceIdWithoutModelReportsEveryCycle) {
    SimScenario sim(Scenario("MFG:Korva;CMD:KVL,BDC;CLS:PRINTER;", kStatusChannel));
    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    Start(status);
    EXPECT_EQ(WaitResults(WM_RESULT_QXDEVICEID, 2), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(Results(window.Seen(), WM_RESULT_QXSTATUS).empty());
    status.EndStatusThread(1);
    EXPECT_FALSE(status.IsRunning());
}

TEST_F(DetailQxStatusTest, NoStatusChannelReportsEveryCycle) {
    SimScenario sim(Scenario(kModelId, "channel = 0x10000005 0x0003\n"));
    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    Start(status);
    EXPECT_EQ(WaitResults(WM_RESULT_QXSTCHANNEL, 2), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(Results(window.Seen(), WM_RESULT_QXSTATUS).empty());
}

TEST_F(DetailQxStatusTest, PublishesEachReplyInANewTargetKey) {
    SimScenario sim(Scenario(kModelId, kStatusChannel));
    ASSERT_TRUE(TargetKey().empty());
    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    Start(status);
    EXPECT_EQ(status.StartStatusThread(window.hwnd(), nullptr, nullptr), 0);  // running
    EXPECT_EQ(WaitResults(WM_RESULT_QXSTATUS, 2), (std::vector<int>{1, 1}));
    status.EndStatusThread(1);

    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, TargetKey(), false, KEY_READ));
    const std::vector<BYTE> stored = key.ReadStatus();
    EXPECT_EQ(std::string(stored.begin(), stored.end()), kReply);
    EXPECT_EQ(key.ReadDword(regnames::kChannel), kCommandChannel);
    EXPECT_EQ(status.CurrentChannel(), kCommandChannel);
    // The model was compared once; later cycles only read the status.
    EXPECT_EQ(Results(window.Seen(), WM_RESULT_QXDEVICEID).size(), 0u);
}

TEST_F(DetailQxStatusTest, WhilePrintingFollowsComStatusEverySecond) {
    SimScenario sim(Scenario(kModelId, kStatusChannel));
    std::wstring path;
    ASSERT_EQ(CreateTargetPrnKey(kPrinter, false, &path), 0);
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, path, false, KEY_ALL_ACCESS));
    ASSERT_TRUE(key.WriteDword(regnames::kComStatus, 2));
    ASSERT_EQ(RegSetValueExW(key.Handle(), regnames::kStatus, 0, REG_BINARY,
                             reinterpret_cast<const BYTE*>(kReply.data()),
                             static_cast<DWORD>(kReply.size())),
              ERROR_SUCCESS);
    // A job prints while the mapping exists; '\' of the suffix becomes '/'. The name is this
    // process's own: the mapping is machine-wide.
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    const std::wstring mapName = L"K_VMAP_KV/Printing" + tag;
    UniqueHandle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, mapName.c_str()));
    ASSERT_TRUE(mapping.valid());

    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    status.SetPeriods(30, 30);  // not printing, the next cycle would be half a minute away
    ASSERT_EQ(status.Initialize(kPrinter, L"USB078", L"KV-1000", L"KV\\Printing" + tag), 1);
    ASSERT_EQ(status.MapFileName(), mapName);
    ASSERT_EQ(status.StartStatusThread(window.hwnd(), nullptr, nullptr), 1);
    EXPECT_EQ(status.Initialize(kPrinter, L"USB078", L"KV-1000", L"x"), 0);  // running

    // ComStatus 2: cycles pass without a message.
    ASSERT_TRUE(WaitUntil([&] { return status.IsChannelOpen(); }, kWaitMs));
    EXPECT_TRUE(window.Collect(2500).empty());
    EXPECT_TRUE(status.ReadFromRegistry());

    // ComStatus 1: the stored reply is announced within the printing period of 1 s.
    ASSERT_TRUE(key.WriteDword(regnames::kComStatus, 1));
    MSG msg;
    ASSERT_TRUE(window.WaitFor(WM_RESULT_QXSTATUS, &msg, 5000));
    EXPECT_EQ(static_cast<int>(msg.wParam), 1);
    status.EndStatusThread(1);
    EXPECT_EQ(key.ReadDword(regnames::kComStatus), 2u);
    // The status was read from the registry, never from the printer.
    EXPECT_EQ(sim.Log().find("QXGetStatus("), std::string::npos);
}

// A stop during the first of the two status reads finds no read to cancel: the second read,
// which begins after it, must be cancelled all the same, or one that hangs would keep the
// stopping thread (a window's) waiting for ever.
TEST_F(DetailQxStatusTest, EndingBetweenTheTwoReadsStillEndsTheSecond) {
    const std::string calls = "[calls]\nQXGetStatus = delay=1500 times=1\nQXGetStatus = hang\n";
    SimScenario sim(Scenario(kModelId, kStatusChannel + calls));
    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    Start(status);
    ASSERT_TRUE(
        WaitUntil([&] { return sim.Log().find(" delayed ") != std::string::npos; }, kWaitMs));

    BoundedCall end([&] { status.EndStatusThread(1); });
    const bool ended = end.Ended(10000);
    if (!ended) sim.Rewrite(Scenario(kModelId, kStatusChannel));  // frees the hanging read
    end.Join();
    EXPECT_TRUE(ended);
    EXPECT_NE(sim.Log().find("(hang cancelled)"), std::string::npos);
    EXPECT_FALSE(status.IsRunning());
}

TEST_F(DetailQxStatusTest, ComStatusMapsToResults) {
    std::wstring path;
    ASSERT_EQ(CreateTargetPrnKey(kPrinter, false, &path), 0);
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, path, false, KEY_ALL_ACCESS));
    CDetailQxStatus status(kQxNamePrinter, kPrinter);
    ASSERT_EQ(status.Initialize(kPrinter, L"", L"KV-1000", L"x"), 1);
    const struct {
        DWORD stored;
        int result;
    } cases[] = {{0, -1}, {1, 1}, {2, 0}, {3, -2}, {4, -3}, {5, -4}, {6, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(key.WriteDword(regnames::kComStatus, c.stored));
        EXPECT_EQ(status.ComStatusResult(), c.result) << c.stored;
    }
    ASSERT_TRUE(key.DeleteValue(regnames::kComStatus));
    EXPECT_EQ(status.ComStatusResult(), 0);
}

void RecordNotice(void* user, UINT message, WPARAM wParam, LPARAM) {
    auto* seen = static_cast<std::vector<std::pair<UINT, int>>*>(user);
    seen->emplace_back(message, static_cast<int>(wParam));  // read after the thread ended
}

// Runs one pass to its end; the notices it gave.
std::vector<std::pair<UINT, int>> RunOnePass(CQxStatChannel& channel) {
    std::vector<std::pair<UINT, int>> seen;
    EXPECT_EQ(channel.StartStatusThread(nullptr, &RecordNotice, &seen), 1);
    EXPECT_TRUE(WaitUntil([&] { return !channel.IsRunning(); }, kWaitMs));
    channel.EndStatusThread(1);
    return seen;
}

TEST(QxStatChannel, OnePassReadsOneReplyAndEnds) {
    SimScenario sim(Scenario(kModelId, kStatusChannel));
    CQxStatChannel channel(kQxNamePrinter, kPrinter);
    const auto seen = RunOnePass(channel);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(WM_RESULT_QXSTATUS, 1));
    EXPECT_EQ(std::string(channel.Reply().begin(), channel.Reply().end()), kReply);
    // Ended by itself, it starts again and reads once more on the channel it keeps open.
    EXPECT_EQ(RunOnePass(channel), seen);
}

TEST(QxStatChannel, OnePassKnowsOnlyItsOwnChannels) {
    // 0x2000001 is a status channel of the window's poller, not of this class.
    SimScenario sim(Scenario(kModelId, "channel = 0x2000001 0x0004\n"));
    CQxStatChannel channel(kQxNamePrinter, kPrinter);
    const auto seen = RunOnePass(channel);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(WM_RESULT_QXSTCHANNEL, -1));
    EXPECT_EQ(CDetailQxStatus(kQxNamePrinter, kPrinter).EnumChannel(4), 0x2000001u);
}

}  // namespace
