// Scenario format, reply assembly, playback and call rules, exercised on the simulated library
// without the module around it.
#include <gtest/gtest.h>

#include <string>

#include "scenario_parser.h"
#include "sim_engine.h"

namespace {

using namespace std::string_literals;

// The text ends in a newline, so whatever a test appends starts on its own line. Name and port are
// both set because tests open the printer by either one.
const char kPrinter[] =
    "[printer]\n"
    "name = Korva KV-1000\n"
    "port = USB001\n"
    "device_id = MFG:Korva;MDL:KV-1000;\n"
    "channel = 0x10000005 0x0007\n";

// An engine with the sample printer and `more` lines after its channel list; the scenario must
// be free of errors.
SimEngine EngineWith(const std::string& more) {
    Scenario scenario = ScenarioParser::Parse(kPrinter + more);
    // The message is streamed only when the check fails, so front() is not reached on an empty
    // error list.
    EXPECT_TRUE(scenario.errors.empty()) << scenario.errors.front();
    SimEngine engine;
    engine.Load(scenario);
    return engine;
}

// One status read by the two-call protocol; the result for "no status" and busy entries.
std::string ReadStatus(SimEngine& engine, int handle, int* result = nullptr) {
    // A null buffer with size 0 asks for the length only. The second call fetches the bytes, and
    // the pair together uses up one playback entry.
    int size = 0;
    int first = engine.GetStatus(handle, nullptr, &size);
    if (result) *result = first;
    // "busy" and "none" entries end here after a single call, with the code in `result` and an
    // empty string returned.
    if (first != kQxSizeNeeded) return {};
    // One spare byte beyond the reported size. The result is cut by `size`, since a reply can
    // contain zero bytes and cannot be measured as a C string.
    std::string buffer(size + 1, '\0');
    int second = engine.GetStatus(handle, buffer.data(), &size);
    if (result) *result = second;
    EXPECT_EQ(second, size);
    return buffer.substr(0, size);
}

// Builds a scenario with a single status entry and reads it once, so the caller compares the exact
// bytes that one reply line produces.
std::string OnlyReply(const std::string& reply) {
    SimEngine engine = EngineWith("[status 0x10000005]\nreply = " + reply + "\n");
    int handle = engine.OpenChannel(kQxNamePrinter, "Korva KV-1000", 0x10000005);
    EXPECT_GT(handle, 0);
    return ReadStatus(engine, handle);
}

TEST(ScenarioReplies, AsciiFieldsAssembleHeaderLengthAndFormFeed) {
    // The two bytes after the header are the body length, low byte first: "ST:04;" is 6,
    // "IQ:6432NA;" is 10 and the form feed 1, together 17 or 0x11. The s suffix keeps the embedded
    // zero byte in the expected string.
    EXPECT_EQ(OnlyReply("ascii st=04 iq=64,32,NA"), "@BDC ST\r\n\x11\x00ST:04;IQ:6432NA;\x0C"s);
    // Here len=3 replaces the counted length and end=none drops the form feed. Two st values
    // become two ST fields, while wr and ink keep their commas.
    EXPECT_EQ(OnlyReply("ascii st=04,05 er=00 wr=10,11 rc=00 ink=1101,3202 ca=81 end=none len=3"),
              "@BDC ST\r\n\x03\x00ST:04;ST:05;ER:00;WR:10,11;RC:00;INK:1101,3202;CA:81;"s);
}

TEST(ScenarioReplies, BinaryFieldsAssembleTaggedRecords) {
    // Each record is tag, length and data, in the order of the reply line. Ink data starts with
    // the size of one entry: that byte plus two entries of 3 bytes make 7. The records add up to
    // 4+9+3+3+4+4+4 = 31 bytes, hence 0x1F.
    EXPECT_EQ(OnlyReply("binary st=04,05 ink=03:01:64,00:02:n wr=10 ca=81 rc=0001 logo=0100 "
                        "tag=1F:AABB"),
              "@BDC ST2\r\n\x1F\x00"
              "\x01\x02\x04\x05"
              "\x0F\x07\x03\x03\x01\x64\x00\x02n"
              "\x04\x01\x10"
              "\x13\x01\x81"
              "\x0E\x02\x00\x01"
              "\x24\x02\x01\x00"
              "\x1F\x02\xAA\xBB"s);
    // A fourth part makes the ink entry 4 bytes long, so the record length is 1 + 4 = 5. The
    // forced length 0x100 is stored low byte first, as 00 01.
    EXPECT_EQ(OnlyReply("binary ink=05:03:r:07 len=0x100"),
              "@BDC ST2\r\n\x00\x01\x0F\x05\x04\x05\x03r\x07"s);
}

TEST(ScenarioReplies, HexFormMixesQuotedTextAndHexBytes) {
    // The raw string leaves the escapes for the scenario parser to resolve. The hex form counts
    // nothing itself: the length bytes 10 00 say 16 although 7 bytes follow.
    EXPECT_EQ(OnlyReply(R"(hex "@BDC ST\r\n" 1000 "ST:\x30\x34;" 0c # comment)"),
              "@BDC ST\r\n\x10\x00ST:04;\x0C"s);
}

TEST(ScenarioPlayback, HoldRepeatsTheLastEntryAndCycleStartsAgain) {
    for (const char* play : {"hold", "cycle"}) {
        SCOPED_TRACE(play);
        SimEngine engine = EngineWith(std::string("[status 0x10000005]\nplay = ") + play +
                                      "\nreply = hex 01\nreply = busy\nreply = none\n"
                                      "reply = hex 0203\n");
        int handle = engine.OpenChannel(kQxNamePrinter, "Korva KV-1000", 0x10000005);
        int result = 0;
        EXPECT_EQ(ReadStatus(engine, handle), "\x01");
        ReadStatus(engine, handle, &result);
        EXPECT_EQ(result, kQxNotAvailableNow);
        ReadStatus(engine, handle, &result);
        EXPECT_EQ(result, kQxOk);
        EXPECT_EQ(ReadStatus(engine, handle), "\x02\x03");
        // The fifth read goes one past the four entries, which is where the modes part: hold gives
        // the fourth entry again, cycle returns to the first.
        EXPECT_EQ(ReadStatus(engine, handle), std::string(play) == "hold" ? "\x02\x03" : "\x01");
    }
}

TEST(ScenarioPlayback, ChannelWithoutStatusSectionReportsNoStatus) {
    SimEngine engine = EngineWith("");
    // The scenario says USB001, so this also checks that ports match without regard to case.
    int handle = engine.OpenChannel(kQxNamePort, "usb001", 0x10000005);
    ASSERT_GT(handle, 0);
    // Starts at a value the engine would not report here, so the check for 0 proves that the call
    // wrote the size.
    int size = 99;
    EXPECT_EQ(engine.GetStatus(handle, nullptr, &size), kQxOk);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(engine.GetStatus(handle + 1, nullptr, &size), kSimBadHandle);
    EXPECT_EQ(engine.OpenChannel(kQxNamePrinter, "Korva KV-1000", 4), kSimNoChannel);
    EXPECT_EQ(engine.OpenChannel(kQxNamePrinter, "Other", 0x10000005), kSimNoPrinter);
}

TEST(ScenarioCommands, LongestPrefixAnswersAndRepliesQueueForReceive) {
    // Both prefixes match a command starting with ii 02 00 01 02, and the longer one must win
    // although it comes second. Its two replies are used in turn, one for each matching command.
    SimEngine engine = EngineWith(
        "[command]\nprefix = \"ii\"\nreply = \"any\"\n"
        "[command]\nprefix = \"ii\" 02 00 01 02\nreply = \"slot2\"\nreply = none\n");
    int handle = engine.OpenChannel(kQxNamePrinter, "Korva KV-1000", 0x10000005);
    int size = 0;
    EXPECT_EQ(engine.Receive(handle, nullptr, &size), kQxTimeout);
    // The command contains a zero byte, so its length is passed explicitly; Send returns the
    // number of bytes taken.
    EXPECT_EQ(engine.Send(handle, "ii\x02\x00\x01\x02", 6), 6);  // slot2
    EXPECT_EQ(engine.Send(handle, "ii\x02\x00\x01\x01", 6), 6);  // any
    EXPECT_EQ(engine.Send(handle, "ii\x02\x00\x01\x02", 6), 6);  // no reply
    EXPECT_EQ(engine.Send(handle, "ex", 2), 2);                  // no rule
    char buffer[16] = {};
    // Four commands leave two queued replies, received in the order of sending. Asking for the
    // size does not remove a reply; the read with a buffer does.
    for (std::string expected : {"slot2", "any"}) {
        size = 0;
        ASSERT_EQ(engine.Receive(handle, nullptr, &size), kQxSizeNeeded);
        ASSERT_EQ(size, static_cast<int>(expected.size()));
        // On input this is the buffer's capacity, on return the length of the reply.
        size = sizeof(buffer);
        ASSERT_EQ(engine.Receive(handle, buffer, &size), static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(buffer, size), expected);
    }
    EXPECT_EQ(engine.Receive(handle, buffer, &size), kQxTimeout);
}

TEST(ScenarioCalls, RulesApplyInOrderForTheirCountThenTheLastHolds) {
    // Call names match in any case, so the three status rules form one sequence: one pass, two
    // injected results, then the fault. The QXOpenChannel rule is counted apart from them.
    SimEngine engine = EngineWith(
        "[calls]\n"
        "QXGetStatus = pass times=1\n"
        "qxgetstatus = -17 delay=5 times=2\n"
        "QXGetStatus = fault\n"
        "QXOpenChannel = hang\n");
    CallPlan plan = engine.PlanCall(SimOp::QXGetStatus);
    EXPECT_FALSE(plan.inject || plan.fault || plan.hang || plan.delayMs);
    for (int i = 0; i < 2; ++i) {
        plan = engine.PlanCall(SimOp::QXGetStatus);
        EXPECT_TRUE(plan.inject);
        EXPECT_EQ(plan.result, -17);
        EXPECT_EQ(plan.delayMs, 5u);
    }
    // The fault rule has no times= and is the last of its call, so it goes on applying.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(engine.PlanCall(SimOp::QXGetStatus).fault);
    EXPECT_TRUE(engine.PlanCall(SimOp::QXOpenChannel).hang);
    EXPECT_FALSE(engine.PlanCall(SimOp::QXSend).inject);
}

TEST(ScenarioErrors, EachMistakeIsReportedWithItsLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"name = x\n", "line 1: \"name\" outside a valid section"},
        {"[printer]\nname = p\n\n# note\nbogus = 1\n", "line 5: unknown key \"bogus\""},
        {"[printer]\nname = p\nchannel = 4\n", "line 3: channel = NUMBER MODE"},
        {"[printer]\nname = p\nchannel = 4 0x10000\n", "line 3: channel = NUMBER MODE"},
        {"[status 4]\n", "line 1: [status] must follow a [printer]"},
        {"[printer]\nname = p\n[status 4]\nreply = hex 00\n", "line 3: status channel is not"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\nreply = hex 0\n",
         "line 5: reply: bad hex bytes"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\nreply = ascii st=4\n",
         "line 5: reply: field st=4: hex pairs expected"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\nreply = binary ink=03:01\n",
         "line 5: reply: field ink=03:01"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\nreply = hex \"@BDC\n",
         "line 5: reply: unterminated quoted text"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\nplay = twice\n",
         "line 5: play = hold or cycle"},
        {"[printer]\nname = p\nchannel = 4 4\n[status 4]\n", "line 4: status section has no reply"},
        {"[printer]\nport = LPT1\n[printer]\nport = lpt1\n", "line 3: printer name or port used"},
        {"[printer]\nchannel = 4 4\n", "line 1: printer has neither name nor port"},
        {"[printer]\nname = p\n[command]\nreply = \"x\"\n",
         "line 3: command section has no prefix"},
        {"[calls]\nQXFly = 0\n", "line 2: unknown call \"QXFly\""},
        {"[calls]\nQXSend = -1 sometimes\n", "line 2: unknown call rule item \"sometimes\""},
        {"[calls]\nQXSend = times=2\n", "line 2: call rule does nothing"},
        {"[calls]\nQXSend = pass 5\n", "line 2: call rule has both pass and a result"},
        {"[calls]\nQXGetStatus = pass size=9\n", "line 2: size=N goes with an injected result"},
        {"[wagent]\nstate = on\n", "line 2: bad state number"},
        {"[wagent\n", "line 1: section header without ']'"},
        {"[printers]\n", "line 1: unknown section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scenario scenario = ScenarioParser::Parse(c.text);
        ASSERT_FALSE(scenario.errors.empty());
        // rfind with position 0 tests for a prefix, so a table entry may stop before the end of
        // the message. Just the first error is compared.
        EXPECT_EQ(scenario.errors.front().rfind(c.error, 0), 0u) << scenario.errors.front();
    }
}

TEST(ScenarioErrors, GarbageInputNeverCrashesTheReader) {
    std::string text;
    // The factor 7919 is odd, so every 256 steps run through all byte values, zero and line breaks
    // included. The largest product, 3999 * 7919, still fits an int.
    for (int i = 0; i < 4000; ++i) text.push_back(static_cast<char>((i * 7919 + 13) % 256));
    text += "\n[printer]\nname=\"\\x\n[status 0x]\nreply = binary tag=1:\n[calls]\n=\n";
    Scenario scenario = ScenarioParser::Parse(text);
    EXPECT_FALSE(scenario.errors.empty());
    // The list must stay at 20 entries or fewer even for thousands of bad bytes.
    EXPECT_LE(scenario.errors.size(), 20u);
}

TEST(ScenarioAgent, StateFollowsInstallStartAndUninstall) {
    // State -1 starts the agent as not installed, which is why the first StartAgent must fail.
    SimEngine engine = EngineWith("[wagent]\nstate = -1\n");
    int state = 99;
    EXPECT_EQ(engine.StartAgent(1), -1);  // not installed
    EXPECT_EQ(engine.InstallAgent(), 0);
    EXPECT_EQ(engine.CheckAgent(&state), 0);
    EXPECT_EQ(state, kAgentStopped);
    EXPECT_EQ(engine.StartAgent(1), 0);
    EXPECT_EQ(engine.CheckAgent(&state), 0);
    EXPECT_EQ(state, kAgentRunning);
    EXPECT_EQ(engine.UninstallAgent(), 0);
    EXPECT_EQ(engine.CheckAgent(&state), 0);
    EXPECT_EQ(state, kAgentNotInstalled);
    EXPECT_EQ(engine.CheckAgent(nullptr), kSimBadArgument);
}

}  // namespace
