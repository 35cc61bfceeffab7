// Commands to a printer behind a print server, through the simulator's print-server mode to
// net-snmp's agent, which the ctest fixture runs on a loopback port.
#include <gtest/gtest.h>

#include <string>

#include "comm/qx_cmd_chnl.h"
#include "config/trace_scope.h"
#include "notice_window.h"
#include "sim_test_files.h"
#include "support/test_support.h"
#include "comm/qx_messages.h"

namespace {

// Upper limit for each wait on the worker thread; it only has to be long enough for a slow
// machine.
constexpr DWORD kWaitMs = 15000;
// Has to equal the name line that Scenario writes; change both together.
const wchar_t kPrinter[] = L"KV Network Printer";

// Puts the fixture's folder on drive Z: and turns slashes round, so "/a/port" becomes "Z:\a\port".
// Characters are widened one by one, which is right for ASCII paths only.
std::wstring FixtureFile(const char* name) {
    std::wstring path = L"Z:";
    for (char c : std::string(KV_SNMPD_DIR) + "/" + name)
        path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return path;
}

std::string Scenario(const std::string& agentPort,
                     const std::string& deviceId = "MFG:Korva;CMD:KVL,D4;MDL:KV-1000;") {
    return "[printer]\nname = KV Network Printer\nport = IP_127.0.0.1\ndevice_id = " + deviceId +
           "\nchannel = 4 0x8007\nprint_server = 127.0.0.1:" + agentPort + "\n";
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SnmpAgentTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::string skip = ReadFileBytes(FixtureFile("skip"));
        // A non-empty skip file holds the reason why the agent could not run. Skipping in SetUp
        // also keeps the test body from running.
        if (!skip.empty()) GTEST_SKIP() << "no SNMP agent: " << skip;
        // Kept as text because Scenario splices it into a line; line ends from the file would
        // break that line, so they are cut off.
        port = ReadFileBytes(FixtureFile("port"));
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
        ASSERT_FALSE(port.empty()) << "the snmpd fixture wrote no port";
    }
    std::string port;
};

TEST_F(SnmpAgentTest, ChipRequestRoundTripKeepsTheCommunityOutOfTheTrace) {
    SimFiles sim(Scenario(port));
    trace_hooks::SetEnabled(true);
    NoticeWindow window;
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 0);
    const uint32_t list[] = {4, 0};
    // The last argument is the array's size in bytes, 8 here, not its number of entries.
    ASSERT_EQ(chnl.StartBlockingThread(window.hwnd(), list, sizeof(list)), 1);
    // The status probe through the agent decides that commands go inside SNMP.
    ASSERT_TRUE(WaitUntil([&] { return chnl.PrintServerType() == 1; }, kWaitMs));
    // Queued only after the probe has answered, because the size check further down expects a
    // request that was already wrapped.
    ASSERT_TRUE(chnl.AddCsicRequest(2));
    MSG msg;
    ASSERT_TRUE(window.WaitFor(WM_QXSENDREV, &msg, kWaitMs));
    QxQueueEntry reply;
    ASSERT_TRUE(chnl.GetReply(&reply));
    // The thread is stopped before tracing goes off and the log is read, so the searches below see
    // all that it wrote.
    chnl.EndBlockingThread(1);
    trace_hooks::SetEnabled(false);

    const std::string expected = "@BDC PS\r\nII:03;LOG:KORVA;\f";
    // The message carries the reply length in lParam: 9 bytes of header line, 16 of fields and the
    // form feed make 26.
    EXPECT_EQ(static_cast<int>(msg.lParam), static_cast<int>(expected.size()));
    EXPECT_EQ(Text(reply.Reply), expected);
    // Six command bytes plus 47 of SNMP framing, a count that holds for a community of six
    // letters. The first byte, 0x30, is the SEQUENCE tag of the message.
    ASSERT_EQ(reply.Request.size(), 6u + 47u);  // the queued request was wrapped
    EXPECT_EQ(reply.Request[0], 0x30);
    EXPECT_NE(sim.Log().find("forwarded to print server"), std::string::npos);

    const std::string log = ReadFileBytes(TraceLogPath());
    const std::wstring trace(reinterpret_cast<const wchar_t*>(log.data()),
                             log.size() / sizeof(wchar_t));
    // Shows that the packet (6 + 47 = 53) really was traced; without it the two searches for the
    // community would also pass on an empty log.
    EXPECT_NE(trace.find(L"packet length = 53"), std::wstring::npos);
    EXPECT_EQ(trace.find(L"zorvex"), std::wstring::npos);
    // The same community as a hex dump would show it, so hiding it in the plain text alone is not
    // enough.
    EXPECT_EQ(trace.find(L"7A 6F 72 76 65 78"), std::wstring::npos);
}

TEST_F(SnmpAgentTest, ResetAndUnknownCommandThroughTheAgent) {
    SimFiles sim(Scenario(port));
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 4);
    ASSERT_GT(chnl.OpenChannel(), 0);
    ASSERT_EQ(chnl.CheckPrintServer(), 1);

    std::vector<uint8_t> reply;
    // No worker thread here: the channel is opened and probed by hand, and the call returns the
    // reply's length directly.
    const int length = chnl.GetCsicReplacementReset(&reply);
    EXPECT_EQ(Text(reply), "@BDC PS\r\nex:OK;\f");
    EXPECT_EQ(length, static_cast<int>(reply.size()));
    EXPECT_EQ(chnl.LastErrorStatus(), 0);

    // The handler knows no such command: the agent answers noSuchName.
    const uint8_t unknown[] = {'z', 'z', 0x00, 0x00};
    uint8_t packet[kSnmpPacketMax] = {};
    const int size = chnl.MakeSnmpPacket(unknown, sizeof(unknown), packet);
    // Four command bytes plus the same 47 bytes of framing.
    ASSERT_EQ(size, 51);
    // The vector still holds the reset reply, so the empty check also proves that a refused
    // command leaves no old answer behind. The agent's error number, 2 for noSuchName, is what
    // tells this case from silence.
    EXPECT_EQ(chnl.CommonQXSend(packet, size, &reply), 0);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(chnl.LastErrorStatus(), 2);
}

TEST_F(SnmpAgentTest, SilentPrintServerMeansCommandsGoDirectly) {
    // Nobody listens on the agent's port + 1 (the fixture owns the port, not the next one,
    // but a silent port answers nothing either way).
    SimFiles sim(Scenario(std::to_string(std::stoi(port) + 1)));
    CQxCmdChnl chnl(kQxNamePrinter, kPrinter, 4);
    ASSERT_GT(chnl.OpenChannel(), 0);
    // The channel opens although the print server is silent; the missing answer only decides the
    // route, and 0 stands for sending directly.
    EXPECT_EQ(chnl.CheckPrintServer(), 0);
    EXPECT_FALSE(chnl.UsesSnmp());
    EXPECT_NE(sim.Log().find("no answer"), std::string::npos);
}

}  // namespace
