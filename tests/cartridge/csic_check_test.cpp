// The status check and the chip query against the printer simulator.
#include <gtest/gtest.h>

#include <string>

#include "cartridge/csic_ii_status_check.h"
#include "cartridge/csic_status_check.h"
#include "cartridge/logo_words.h"
#include "csic_sim.h"
#include "support/sim_scenario.h"

namespace {
// The simulator finds the printer by this name, so it has to equal the name line that Scenario
// writes.
const wchar_t kPrinter[] = L"KV Csic Printer";

// Builds the scenario text with the mode of the command channel as a parameter: 0x0007 asks a slot
// once, while 0x8007 makes the check repeat a query whose reply does not parse. The section for
// status channel 4 is written only when a status is given, and the slot rules follow last because
// each opens a section of its own.
std::string Scenario(const std::string& rules, const std::string& mode = "0x0007",
                     const std::string& status = "") {
    return "[printer]\nname = KV Csic Printer\nport = USB078\n"
           "device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;\n"
           "channel = 0x10000005 " +
           mode + "\nchannel = 4 0x0004\n" +
           (status.empty() ? "" : "[status 4]\nreply = " + status + "\n") + rules;
}

// SlotRule counts slots from 1 and GenuineChip from 0, hence the s - 1.
std::string AllGenuine() {
    std::string rules;
    for (int s = 1; s <= 4; ++s) rules += SlotRule(s, Reply(GenuineChip(s - 1)));
    return rules;
}

// The search resumes one character after each hit, so overlapping matches would count too. An
// empty text to look for is not expected here.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// The log shows the sent bytes in hex: 69 69 is the "ii" of SlotRule's prefix, followed by 02 00
// 01 and the slot. The closing bracket ties the match to the end of the data. The slot must be a
// single digit, 1 to 4.
std::string Sent(int slot) {
    return "data=69 69 02 00 01 0" + std::to_string(slot) + ")";
}
}  // namespace

// One slot for each verdict. Slot 2 is flagged because the logo comparison is exact and a trailing
// blank already breaks it. Slot 3 has a foreign logo but format 0, so it parses with 1 and stays
// unflagged. Slot 4 ends inside a value and gives -1, yet the check as a whole still returns 0, so
// a caller has to look at AnalyzeResult to learn that a slot was not judged.
TEST(CsicIIStatusCheck, AllSlotsParsedAndJudged) {
    std::string rules = SlotRule(1, Reply(GenuineChip(0))) +
                        SlotRule(2, Reply(ChipReply("01;LOG:KORVA ;"))) +  // trailing blank
                        SlotRule(3, Reply(ChipReply("00;LOG:OTHER;"))) +   // format 0: no check
                        SlotRule(4, Reply(ChipReply("02;IC1:12")));        // malformed
    SimScenario sim(Scenario(rules));
    CsicIIStatusCheck check;
    ASSERT_EQ(0, check.CheckComInkStatus(kPrinter, 0, 0));
    EXPECT_EQ((CsicLogoFlags{0, 1, 0, 0}), check.LogoFlags());
    EXPECT_EQ(1, check.AnalyzeResult(0));
    EXPECT_EQ(1, check.AnalyzeResult(2));
    EXPECT_EQ(-1, check.AnalyzeResult(3));
    // The item text is read as hex digits: IC1:1201 becomes 0x1201 and PDY:1A becomes 0x1A, which
    // is 26.
    EXPECT_EQ(0x1201, check.Records()[0].wChipCode1);
    EXPECT_EQ(std::wstring(LogoWord1()), check.Records()[0].strLogo);
    EXPECT_EQ(0x1A, check.Records()[0].byYear);
    // One copy of the log serves all searches, so the positions compared below refer to the same
    // text.
    const std::string log = sim.Log();
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(1u, Count(log, Sent(s))) << s;
    EXPECT_LT(log.find(Sent(1)), log.find(Sent(2)));
    EXPECT_LT(log.find(Sent(3)), log.find(Sent(4)));
}

// The last argument is a bit mask with slot 1 in bit 0: 0x5 is binary 0101 and selects slots 1 and
// 3. A slot left out is never sent a query, and its AnalyzeResult stays 0, which differs from both
// the 1 of a parsed reply and the -1 of a malformed one.
TEST(CsicIIStatusCheck, RcMaskSelectsSlotsInOrder) {
    SimScenario sim(Scenario(AllGenuine()));
    CsicIIStatusCheck check;
    ASSERT_EQ(0, check.CheckComInkStatus(kPrinter, 1, 0, 0x5));
    const std::string log = sim.Log();
    EXPECT_EQ(1u, Count(log, Sent(1)));
    EXPECT_EQ(0u, Count(log, Sent(2)));
    EXPECT_EQ(1u, Count(log, Sent(3)));
    EXPECT_EQ(0u, Count(log, Sent(4)));
    EXPECT_LT(log.find(Sent(1)), log.find(Sent(3)));
    EXPECT_EQ(0, check.AnalyzeResult(1));

    // An unknown RC code asks nothing unless all slots are allowed.
    CsicIIStatusCheck refused;
    EXPECT_EQ(CsicIIStatusCheck::kErrNoSlot, refused.CheckComInkStatus(kPrinter, 1, 0, -1));
    CsicIIStatusCheck none;
    // 0x10 has none of the four slot bits set, so it is refused even with the third argument at 1.
    EXPECT_EQ(CsicIIStatusCheck::kErrNoSlot, none.CheckComInkStatus(kPrinter, 1, 1, 0x10));
}

// In mode 0x8007 a malformed reply is asked for again, up to three sends for a slot. Slot 2
// answers badly twice and parses on the third send, so the check moves on to slot 3, and the FAKE
// logo of that third reply is what gets flagged.
TEST(CsicIIStatusCheck, NetworkRetriesThenGoesOn) {
    const std::string bad = Reply(ChipReply("01;PDY:0A,"));
    std::string rules = SlotRule(1, Reply(GenuineChip(0))) +
                        SlotRule(2, bad + bad + Reply(ChipReply("01;LOG:FAKE;"))) +
                        SlotRule(3, Reply(GenuineChip(2))) + SlotRule(4, Reply(GenuineChip(3)));
    SimScenario sim(Scenario(rules, "0x8007"));
    CsicIIStatusCheck check;
    ASSERT_EQ(0, check.CheckComInkStatus(kPrinter, 0, 0));
    EXPECT_EQ(3u, Count(sim.Log(), Sent(2)));
    EXPECT_EQ(1u, Count(sim.Log(), Sent(3)));
    EXPECT_EQ((CsicLogoFlags{0, 1, 0, 0}), check.LogoFlags());

    // Here slot 1 never sends a reply that parses. After the third send the whole check ends with
    // kErrRetries, and slot 2 is not asked at all.
    SimScenario three(Scenario(SlotRule(1, bad), "0x8007"));
    CsicIIStatusCheck failing;
    EXPECT_EQ(CsicIIStatusCheck::kErrRetries, failing.CheckComInkStatus(kPrinter, 0, 0));
    EXPECT_EQ(3u, Count(three.Log(), Sent(1)));
    EXPECT_EQ(0u, Count(three.Log(), Sent(2)));
}

TEST(CsicIIStatusCheck, FailuresEndWithTheirCodes) {
    {
        // No reply within the receive time-out.
        SimScenario sim(Scenario(SlotRule(1, "reply = none\n")));
        CsicIIStatusCheck check;
        EXPECT_EQ(CsicIIStatusCheck::kErrSend, check.CheckComInkStatus(kPrinter, 0, 0));
        // The flags are all zero after a failure as well, just as for four good cartridges, so the
        // return code has to be looked at before the flags.
        EXPECT_EQ((CsicLogoFlags{0, 0, 0, 0}), check.LogoFlags());
    }
    {
        // A printer that hangs is given up by the query's own time-out.
        SimScenario sim(Scenario(AllGenuine() + "[calls]\nQXReceive = hang\n"));
        // The time-out is static and would carry over into later tests, so it is set back to 0
        // below. The checks in between are EXPECTs, which do not leave the block, so that reset is
        // reached even when one of them fails.
        CsicIIStatusCheck::SetTimeoutForTest(3000);
        CsicIIStatusCheck check;
        const DWORD start = GetTickCount();
        EXPECT_EQ(CsicIIStatusCheck::kErrSend, check.CheckComInkStatus(kPrinter, 0, 0));
        // The bound is well above the 3000 set here, to leave room for a slow machine, and the
        // unsigned subtraction stays right when the tick count wraps.
        EXPECT_LT(GetTickCount() - start, 10000u);
        CsicIIStatusCheck::SetTimeoutForTest(0);
    }
    {
        // No command channel of the local kind.
        SimScenario sim(
            "[printer]\nname = KV Csic Printer\nport = USB078\ndevice_id = MDL:KV-1000;\n"
            "channel = 4 0x0007\n");
        CsicIIStatusCheck check;
        EXPECT_EQ(CsicIIStatusCheck::kErrNoChannel, check.CheckComInkStatus(kPrinter, 0, 0));
    }
    CsicIIStatusCheck empty;
    EXPECT_EQ(CsicIIStatusCheck::kErrPrinterName, empty.CheckComInkStatus(L"", 0, 0));
}

// Shows which source decides: a logo word in the status settles the matter without a query, and
// without one the chips are asked.
TEST(CsicStatusCheck, StatusWordOrChips) {
    {
        // The chips are all genuine here, so a mark can only come from the status word. In
        // logo=0100 the high byte is 01, which marks slot 1, and rc=0003 lets slots 1 and 2 count.
        SimScenario sim(Scenario(AllGenuine(), "0x0007", "binary st=04 rc=0003 logo=0100"));
        CsicStatusCheck check;
        ASSERT_EQ(0, check.CheckPrnStatus(kPrinter, CsicStatusCheck::kCheckCartridges));
        EXPECT_EQ(3, check.RcCode());
        EXPECT_EQ(0x100, check.LogoResult());
        ASSERT_TRUE(check.HasChipInfo());
        // Despite the name, 1 marks a slot that failed the logo check and 0 one that did not.
        EXPECT_EQ(1, check.GenuineValue(0));
        EXPECT_EQ(0, check.GenuineValue(1));
        EXPECT_EQ(0u, Count(sim.Log(), "QXSend("));  // the status word is enough
    }
    {
        const std::string rules =
            SlotRule(1, Reply(GenuineChip(0))) + SlotRule(2, Reply(GenuineChip(1))) +
            SlotRule(3, Reply(ChipReply("01;LOG:FAKE;"))) + SlotRule(4, Reply(GenuineChip(3)));
        SimScenario sim(Scenario(rules, "0x0007", "binary st=04"));
        CsicStatusCheck check;
        ASSERT_EQ(0, check.CheckPrnStatus(kPrinter, CsicStatusCheck::kCheckCartridges));
        // -1 means that the status carried no logo word. That is what sends the check to the
        // chips, one query for each of the four slots.
        EXPECT_EQ(-1, check.LogoResult());
        ASSERT_TRUE(check.HasChipInfo());
        EXPECT_EQ(0, check.GenuineValue(0));
        EXPECT_EQ(1, check.GenuineValue(2));
        EXPECT_EQ(4u, Count(sim.Log(), "QXSend("));
    }
    {
        // Without a status there is nothing to fall back on: the chips would all answer as
        // genuine, but the check ends with its error and leaves no chip information.
        SimScenario sim(Scenario(AllGenuine(), "0x0007", "none"));
        CsicStatusCheck check;
        EXPECT_EQ(CsicStatusCheck::kErrNoStatus, check.CheckPrnStatus(kPrinter, 0));
        EXPECT_EQ(nullptr, check.PrinterStatus());
        EXPECT_FALSE(check.HasChipInfo());
    }
}
