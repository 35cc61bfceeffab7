// The command channel's blocking thread against the printer simulator.
#include <gtest/gtest.h>

#include <string>

#include "comm/qx_cmd_chnl.h"
#include "notice_window.h"
#include "comm/qx_messages.h"
#include "support/sim_scenario.h"

namespace {

constexpr DWORD kWaitMs = 15000;
const wchar_t kPrinter[] = L"KV Cmd Printer";

// The channel lines have to come before the first command section because they belong to the
// printer section. The extra text goes last and can therefore add whole sections such as the
// forced call results. Only the request for the first slot and the reset have an answer here.
std::string Scenario(const std::string& channels, const std::string& extra = "",
                     const std::string& deviceId = "MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;") {
    return "[printer]\nname = KV Cmd Printer\nport = USB077\ndevice_id = " + deviceId + "\n" +
           channels +
           "[command]\nprefix = \"ii\" 02 00 01 01\nreply = \"@BDC PS\\r\\nII:01;\" 0C\n"
           "[command]\nprefix = \"ex\" 06 00\nreply = \"@BDC PS\\r\\nex:OK;\" 0C\n" +
           extra;
}

// Must match the first command's reply in Scenario byte for byte; \f is the 0C there. That makes
// 16 bytes, the length the tests expect in lParam.
const std::string kChip1Reply = "@BDC PS\r\nII:01;\f";

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Moves on by one character after each match, so overlapping matches would count too.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

TEST(QxCmdChnl, ListOpensTheFirstChannelThePrinterOffersAndAnswers) {
    SimScenario sim(Scenario("channel = 0x10000005 0x0007\n"));
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {4, kCommandChannel, 0};
    ASSERT_TRUE(chnl.AddCsicRequest(0));
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    EXPECT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 0);  // running

    MSG msg;
    ASSERT_TRUE(window.WaitFor(WM_QXSENDREV, &msg, kWaitMs));
    EXPECT_EQ(chnl.SelectedEntry().dwChannel, kCommandChannel);
    EXPECT_EQ(static_cast<int>(msg.wParam), chnl.ChannelHandle());
    EXPECT_EQ(static_cast<int>(msg.lParam), static_cast<int>(kChip1Reply.size()));
    QxQueueEntry reply;
    ASSERT_TRUE(chnl.GetReply(&reply));
    EXPECT_EQ(Text(reply.Reply), kChip1Reply);
    EXPECT_EQ(reply.Request, (std::vector<uint8_t>{'i', 'i', 2, 0, 1, 1}));
    chnl.DeleteReply();
    EXPECT_FALSE(chnl.GetReply(&reply));
    EXPECT_TRUE(WaitUntil([&] { return chnl.RequestCount() == 0; }, kWaitMs));
    chnl.EndBlockingThread(1);
    EXPECT_FALSE(chnl.IsRunning());
}

TEST(QxCmdChnl, RequestWaitsUntilAChannelOpens) {
    const std::string channels = "channel = 0x10000005 0x0007\n";
    SimScenario sim(Scenario(channels, "[calls]\nQXOpenChannel = -3\n"));
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {kCommandChannel, 0};
    ASSERT_TRUE(chnl.AddResetRequest());
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    // Two refused opens: the request is still queued and nothing was announced.
    ASSERT_TRUE(WaitUntil([&] { return Count(sim.Log(), "QXOpenChannel(") >= 2; }, kWaitMs));
    EXPECT_EQ(chnl.RequestCount(), 1u);
    EXPECT_EQ(Count(sim.Log(), "QXSend("), 0u);
    for (const MSG& m : window.Collect(0)) EXPECT_NE(m.message, WM_QXSENDREV);

    sim.Rewrite(Scenario(channels));
    MSG msg;
    ASSERT_TRUE(window.WaitFor(WM_QXSENDREV, &msg, kWaitMs));
    EXPECT_GT(static_cast<int>(msg.lParam), 0);
    // The request is dropped right after its reply is announced.
    EXPECT_TRUE(WaitUntil([&] { return chnl.RequestCount() == 0; }, kWaitMs));
}

// Runs on the blocking thread and stores the notice in the same form as a window message, so the
// test can check both kinds of announcement alike.
void RecordNotice(void* user, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* seen = static_cast<std::vector<MSG>*>(user);
    MSG m = {};
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    seen->push_back(m);  // read by the test only after the thread has ended
}

TEST(QxCmdChnl, ReceiveTimeOutAnnouncesResultZeroThroughTheCallback) {
    SimScenario sim(Scenario("channel = 0x10000005 0x0007\n", "[calls]\nQXReceive = -10\n"));
    std::vector<MSG> seen;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, kCommandChannel);
    ASSERT_GT(chnl.OpenChannel(), 0);  // the callback form's owner opens the channel
    ASSERT_TRUE(chnl.AddCsicRequest(0));
    ASSERT_EQ(chnl.StartBlockingThread(nullptr, &RecordNotice, &seen), 1);
    ASSERT_TRUE(WaitUntil([&] { return chnl.ReplyCount() == 1; }, kWaitMs));
    ASSERT_TRUE(WaitUntil([&] { return chnl.RequestCount() == 0; }, kWaitMs));
    QxQueueEntry reply;
    ASSERT_TRUE(chnl.GetReply(&reply));
    EXPECT_EQ(reply.nResult, 0);
    EXPECT_TRUE(reply.Reply.empty());
    chnl.EndBlockingThread(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_QXSENDREV);
    EXPECT_EQ(static_cast<int>(seen[0].wParam), chnl.ChannelHandle());
    EXPECT_EQ(static_cast<int>(seen[0].lParam), 0);
}

TEST(QxCmdChnl, EndingTheThreadDiscardsRequestsAndReplies) {
    // The first send is answered, the second one hangs until its receive is cancelled.
    SimScenario sim(Scenario("channel = 0x10000005 0x0007\n",
                             "[calls]\nQXSend = pass times=1\nQXSend = hang\n"));
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {kCommandChannel, 0};
    ASSERT_TRUE(chnl.AddCsicRequest(0));
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    ASSERT_TRUE(window.WaitFor(WM_QXSENDREV, nullptr, kWaitMs));
    ASSERT_TRUE(chnl.AddCsicRequest(1));
    ASSERT_TRUE(chnl.AddResetRequest());
    ASSERT_TRUE(WaitUntil([&] { return sim.Log().find(" hangs") != std::string::npos; }, kWaitMs));
    EXPECT_EQ(chnl.ReplyCount(), 1u);
    EXPECT_EQ(chnl.RequestCount(), 2u);

    chnl.EndBlockingThread(1);  // returns: the hanging call was cancelled
    EXPECT_EQ(chnl.RequestCount(), 0u);
    EXPECT_EQ(chnl.ReplyCount(), 0u);
    EXPECT_NE(sim.Log().find("QXReceiveCancel("), std::string::npos);
}

// A stop while the request is still being sent finds no receive to cancel: the receive that
// begins after it must be cancelled all the same, or a receive that hangs would keep the
// stopping thread (a window's) waiting for ever.
TEST(QxCmdChnl, EndingWhileTheRequestIsSentStillEndsTheReceiveAfterIt) {
    const std::string channels = "channel = 0x10000005 0x0007\n";
    SimScenario sim(Scenario(channels, "[calls]\nQXSend = delay=1500\nQXReceive = hang\n"));
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {kCommandChannel, 0};
    ASSERT_TRUE(chnl.AddCsicRequest(0));
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    ASSERT_TRUE(
        WaitUntil([&] { return sim.Log().find(" delayed ") != std::string::npos; }, kWaitMs));

    BoundedCall end([&] { chnl.EndBlockingThread(1); });
    const bool ended = end.Ended(10000);
    if (!ended) sim.Rewrite(Scenario(channels));  // frees the hanging receive
    end.Join();
    EXPECT_TRUE(ended);
    EXPECT_NE(sim.Log().find("QXReceive("), std::string::npos);
    EXPECT_NE(sim.Log().find("(hang cancelled)"), std::string::npos);
}

TEST(QxCmdChnl, ResetGoesPlainOnTheCommandChannelOnly) {
    SimScenario sim(Scenario("channel = 0x10000005 0x0007\nchannel = 0x10010003 0x0007\n"));
    std::vector<uint8_t> reply;
    {
        CQxCmdChnl closed(kQxNamePrinter, kPrinter, kCommandChannel);
        EXPECT_EQ(closed.GetCsicReplacementReset(&reply), kQxNoChannel);
    }
    {
        CQxCmdChnl other(kQxNamePrinter, kPrinter, 0x10010003);
        ASSERT_GT(other.OpenChannel(), 0);
        EXPECT_EQ(other.GetCsicReplacementReset(&reply), -1);
    }
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, kCommandChannel);
    ASSERT_GT(chnl.OpenChannel(), 0);
    const int length = chnl.GetCsicReplacementReset(&reply);
    EXPECT_EQ(Text(reply), "@BDC PS\r\nex:OK;\f");
    EXPECT_EQ(length, static_cast<int>(reply.size()));
    EXPECT_NE(sim.Log().find("data=65 78 06 00 00 00 00 00 19 00"), std::string::npos);
}

TEST(QxCmdChnl, WithoutD4ChannelFourStaysUndecidedAndCommandsGoPlain) {
    SimScenario sim(Scenario("channel = 4 0x8007\n"));
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {4, 0};
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    ASSERT_TRUE(chnl.AddCsicRequest(0));
    MSG msg;
    ASSERT_TRUE(window.WaitFor(WM_QXSENDREV, &msg, kWaitMs));
    EXPECT_EQ(chnl.PrintServerType(), -1);
    EXPECT_EQ(chnl.CheckPrintServer(), -1);
    // Sent as it was queued, and the printer's own answer is read as it came.
    EXPECT_NE(sim.Log().find("QXSend(handle=1, length=6 data=69 69 02 00 01 01)"),
              std::string::npos);
    EXPECT_EQ(static_cast<int>(msg.lParam), static_cast<int>(kChip1Reply.size()));
}

}  // namespace
