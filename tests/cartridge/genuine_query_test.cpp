// PrCheckGenuineCartridgeW and A on a sample printer served by the printer simulator.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/sim_scenario.h"
#include "config/sample_package.h"
#include "csic_sim.h"
#include "support/dialog_answerer.h"
#include "interface/exports.h"

namespace {

// The results of one call. The -7s show whether the summary was written at all. The detail needs
// 44 bytes: 12 bytes of header, then four records of 8 bytes each.
struct Outcome {
    int result = 0;
    int32_t summary[2] = {-7, -7};
    BYTE detail[48] = {};
    DWORD size = 44;
    // The slot counts from 0 and its flag is the second half of its record: for slot 2 that is 12
    // + 16 + 4 = byte 32.
    int32_t LogoError(int slot) const {
        int32_t v = 0;
        std::memcpy(&v, detail + 12 + 8 * slot + 4, 4);
        return v;
    }
};

// Only slot 3 can be replaced, so the tests can give a single cartridge a different chip.
std::string AllChips(const std::string& slot3 = GenuineChip(2)) {
    return SlotRule(1, Reply(GenuineChip(0))) + SlotRule(2, Reply(GenuineChip(1))) +
           SlotRule(3, Reply(slot3)) + SlotRule(4, Reply(GenuineChip(3)));
}

class GenuineQueryTest : public ::testing::Test {
  protected:
    // Call this before Check, and again to change what the printer answers in the middle of a
    // test.
    void Serve(const std::string& status, const std::string& rules) {
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(m_printer.Added());
        const std::string text = PrinterScenario(
            m_printer.Name(), "KV-1000",
            "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = " + status + "\n",
            rules);
        // One scenario per test: a second object would remove the first one's files.
        if (m_sim) {
            m_sim->Rewrite(text);
        } else {
            m_sim = std::make_unique<SimScenario>(text);
        }
    }
    // The size goes in as the length of the buffer and comes back as the function left it, so both
    // are kept in the outcome.
    Outcome Check(DWORD size = 44) {
        Outcome o;
        o.size = size;
        o.result = PrCheckGenuineCartridgeW(m_printer.Name().c_str(), o.summary, o.detail, &o.size);
        return o;
    }

    // Members are destroyed in reverse order: the simulator first, then the printer, and the user
    // hive last, so the hive outlasts the other two.
    ScopedUserHive m_hive;
    ScopedPrinter m_printer{L"KV Genuine"};
    std::unique_ptr<SimScenario> m_sim;
};

// One group for each slot. The first two numbers of a group come back in the slot's detail record,
// so 03:01 is expected as 3 and 1.
const char kInks[] = "ink=03:01:64,05:03:32,04:02:19,01:00:50";

}  // namespace

TEST_F(GenuineQueryTest, AllGenuineFromTheStatusWord) {
    Serve(std::string("binary st=04 ") + kInks + " rc=000F logo=0000", AllChips());
    ScopedDialogAnswerer answer(IDOK);
    const Outcome o = Check();
    ASSERT_EQ(0, o.result);
    // The first number tells whether any slot was flagged. The second is the button that ended the
    // dialog: 1 for IDOK, 2 for IDCANCEL.
    EXPECT_EQ(0, o.summary[0]);
    EXPECT_EQ(1, o.summary[1]);
    uint32_t count = 0;
    std::memcpy(&count, o.detail, 4);
    EXPECT_EQ(4u, count);
    // The header holds the count at byte 0 and the address of the first record at byte 4. That
    // address points into the caller's own buffer, so it is valid only as long as the buffer is.
    // It is copied out with memcpy because byte 4 need not be aligned for a pointer.
    const BYTE* address = nullptr;
    std::memcpy(&address, o.detail + 4, sizeof(address));
    EXPECT_EQ(o.detail + 12, address);
    // m1, m2: cartridge code and colour byte of each slot from the status.
    EXPECT_EQ(3, o.detail[12]);
    EXPECT_EQ(1, o.detail[13]);
    // The second record starts at byte 12 + 8 = 20.
    EXPECT_EQ(5, o.detail[20]);
    EXPECT_EQ(3, o.detail[21]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, o.LogoError(i)) << i;
    EXPECT_EQ(0, m_sim->CountCalls("QXSend("));
    EXPECT_EQ(1u, answer.Answered().size());  // the wait window only
}

// A stop by the user is not a failure: the function still returns 0, and only the second summary
// number tells the caller not to go on.
TEST_F(GenuineQueryTest, StatusWordMarksSlotOneAndTheUserStops) {
    Serve(std::string("binary st=04 ") + kInks + " rc=0003 logo=0100", AllChips());
    ScopedDialogAnswerer answer(IDCANCEL);
    const Outcome o = Check();
    ASSERT_EQ(0, o.result);
    EXPECT_EQ(1, o.summary[0]);
    EXPECT_EQ(2, o.summary[1]);
    EXPECT_EQ(1, o.LogoError(0));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(0, o.LogoError(i)) << i;
    EXPECT_GE(answer.Answered().size(), 2u);  // wait window and warning
}

// With neither rc nor logo in the status, each chip is asked once, which makes four sends. The
// foreign logo in slot 3 is then reported at index 2.
TEST_F(GenuineQueryTest, ChipsReadWhenTheStatusHasNoLogoResult) {
    Serve(std::string("binary st=04 ") + kInks, AllChips(ChipReply("01;LOG:FAKE;")));
    ScopedDialogAnswerer answer(IDOK);
    const Outcome o = Check();
    ASSERT_EQ(0, o.result);
    EXPECT_EQ(1, o.summary[0]);
    EXPECT_EQ(1, o.summary[1]);
    EXPECT_EQ(0, o.LogoError(0));
    EXPECT_EQ(1, o.LogoError(2));
    EXPECT_EQ(4, m_sim->CountCalls("QXSend("));

    // Format version 0 is never judged.
    Serve(std::string("binary st=04 ") + kInks, AllChips(ChipReply("00;LOG:FAKE;")));
    const Outcome zero = Check();
    ASSERT_EQ(0, zero.result);
    EXPECT_EQ(0, zero.summary[0]);
}

TEST_F(GenuineQueryTest, FailuresAndBufferChecks) {
    Serve(std::string("binary st=04 ") + kInks + " rc=000F logo=0000", AllChips());
    ScopedDialogAnswerer answer(IDOK);
    // One byte too few: the call fails and puts the needed size, 44, into the size argument. A
    // null buffer gives the same -62 even when the size is sufficient.
    Outcome small = Check(43);
    EXPECT_EQ(-62, small.result);
    EXPECT_EQ(44u, small.size);
    EXPECT_EQ(-7, small.summary[0]);  // nothing written
    DWORD size = 44;
    int32_t summary[2];
    EXPECT_EQ(-62, PrCheckGenuineCartridgeW(m_printer.Name().c_str(), summary, nullptr, &size));
    // A missing size pointer has its own code, -51, and an empty or null printer name gives -50.
    EXPECT_EQ(-51,
              PrCheckGenuineCartridgeW(m_printer.Name().c_str(), summary, small.detail, nullptr));
    EXPECT_EQ(-50, PrCheckGenuineCartridgeW(L"", summary, small.detail, &size));
    EXPECT_EQ(-50, PrCheckGenuineCartridgeA(nullptr, summary, small.detail, &size));
    // A printer the spooler does not know has no driver data to redirect to.
    EXPECT_EQ(-1, PrCheckGenuineCartridgeW(L"No Such Printer", summary, small.detail, &size));

    // No status: -63.
    Serve("none", AllChips());
    EXPECT_EQ(-63, Check().result);
    // No logo result and a chip that never answers: -65 after the reply time-out.
    Serve(std::string("binary st=04 ") + kInks, SlotRule(1, "reply = none\n"));
    EXPECT_EQ(-65, Check().result);
}

// In logo=0800 the high byte is 08, which is bit 3 and so slot 4. CheckLOGOflagErr would let a
// mask of 0 select nothing, so the 0 must be widened to all slots before the word is judged.
TEST_F(GenuineQueryTest, AnsiNameAndRcZero) {
    Serve(std::string("binary st=04 ") + kInks + " rc=0000 logo=0800", AllChips());
    ScopedDialogAnswerer answer(IDOK);
    // Each character is narrowed by itself, which is right only for a name in plain ASCII.
    const std::string name(m_printer.Name().begin(), m_printer.Name().end());
    int32_t summary[2] = {};
    // Exactly the 44 bytes required. The flag of slot 4 sits at 12 + 24 + 4 = 40 and fills the
    // last four of them.
    BYTE detail[44] = {};
    DWORD size = sizeof(detail);
    ASSERT_EQ(0, PrCheckGenuineCartridgeA(name.c_str(), summary, detail, &size));
    EXPECT_EQ(1, summary[0]);  // RC code 0 counts as all four slots: slot 4 flagged
    int32_t flag = 0;
    std::memcpy(&flag, detail + 12 + 24 + 4, 4);
    EXPECT_EQ(1, flag);
}
