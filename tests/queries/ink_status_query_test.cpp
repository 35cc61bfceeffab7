// The ink state queries: records and size protocol against a scripted status check, and the
// exports' guard and model check on the sample printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/sample_package.h"
#include "config/trace_scope.h"
#include "interface/exports.h"
#include "interface/module_state.h"
#include "query_test_env.h"
#include "status/ink_queries.h"
#include "status/query_printer.h"
#include "status/query_records.h"
#include "status/query_services.h"

namespace {

// Widens a field one unit at a time up to its first zero and has no length limit, so the field
// must end in zero. The queries' records keep that rule, even for a text cut to fit.
std::wstring Field(const char16_t* text) {
    std::wstring out;
    for (; *text != 0; ++text) out += static_cast<wchar_t>(*text);
    return out;
}

// A status check that reports what the test sets up.
class ScriptedChecks : public IQueryServices {
  public:
    // Slots 0 to 3 hold cartridge codes 3, 5, 1 and 9. Levels 64 and 50 are handed on as they are,
    // while 0xFE comes back as 'r' and 0xFF as 'n'; InkExtra comes back as the capacity. The tag
    // count is 3 although four bytes are set, so 0xA4 must not reach the caller.
    ScriptedChecks() {
        m_Data.Ink = {64, 50, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0};
        m_Data.InkExtra = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0};
        // Slot 2 reports the black cartridge's code, slot 3 one that no slot knows.
        m_Data.InkCodeCount = 4;
        m_Data.InkCode = {3, 5, 1, 9, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0};
        m_Data.Tag1FCount = 3;
        m_Data.Tag1FData = {0xA1, 0xA2, 0xA3, 0xA4};
        m_Data.MaintenanceTankCount = 1;
        m_Data.MaintenanceTankLevel = {40};
    }
    // Enter and Leave are counted so that a test can show that a query leaves as often as it
    // enters, on failing paths too.
    void Enter(const CQueryPrinter&) override { ++nEntered; }
    void Leave() override { ++nLeft; }
    int CheckModel(const std::wstring&, const std::wstring&) override { return nModelCheck; }
    // The result is filled even when a failure code is returned, so the query has to go by the
    // return value and not by what the result holds.
    int CheckPrnStatus(const std::wstring&, InkCheckResult* result) override {
        Fill(result);
        return nCheckResult;
    }
    // Chips are given for slots 0 and 3 alone: one slot whose cartridge code is known and one
    // whose code is not, which shows what survives of a chip's texts in each case.
    int CheckChips(const std::wstring&, InkCheckResult* result) override {
        Fill(result);
        result->Chip[0] = {L"KORVA", L"KV-01CY", 0x0A, 0x03};
        result->Chip[3] = {L"OTHER", L"KV-01XX", 0x0B, 0x04};
        return nCheckResult;
    }

    // 1 lets the query go on. Negative values stand for a refusal, which the two queries report
    // differently when it is -1.
    int nModelCheck = 1;
    int nCheckResult = 0;
    // When false, the query still succeeds but marks the header as not valid and gives 255 as the
    // verdict of each slot.
    bool bChipInfo = true;
    int nEntered = 0, nLeft = 0;
    PrinterStatusData m_Data;

  private:
    // Shared by both checks, so the two queries see the same printer data. The verdicts {1, 0, 2,
    // 1} reach the caller as byGenuine 0, 1, 1, 0: a 1 here turns into 0, and both 0 and 2 turn
    // into 1.
    void Fill(InkCheckResult* result) {
        StatusClassInfo info;
        info.pStatusBuff = &m_Data;
        result->Status = CPrinterStatus(&info);
        result->bChipInfo = bChipInfo;
        result->nGenuine = {1, 0, 2, 1};
    }
};

// The caller's side of the ink query: a 40-byte header pointing at an ink array and a tank array.
// The sizes passed in are what the header claims, not what is really there, so a test can claim
// too little while the memory stays large enough. The header points into this same object, so a
// copy would still point at the arrays of the source.
struct InkStatusBuffers {
    InkStatusHeader header{};
    IcStatus inks[4]{};
    uint8_t tanks[8]{};
    InkStatusBuffers(uint32_t inkSize, uint32_t tankSize) {
        header.dwInkArraySize = inkSize;
        header.pInk = inks;
        header.dwTankArraySize = tankSize;
        header.pTank = tanks;
        // The fill value differs from both 0 and 0xFF, the values written for unknown tanks, so
        // bytes the query left alone can be told from bytes it wrote.
        std::memset(tanks, 0xCC, sizeof(tanks));
    }
    BYTE* Data() { return reinterpret_cast<BYTE*>(&header); }
};

}  // namespace

TEST(InkStatusQuery, FillsInksTanksAndTheTagBytes) {
    OwnDriverQueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    // The tank count comes from the model data file, which is why this test uses a printer with a
    // driver of its own. Three tanks at two bytes each need the 6 bytes claimed below; the four
    // ink records take 192, or 48 each.
    printer.SetModelValue(L"MaintenanceTankNum", 3);
    ScriptedChecks checks;
    InkStatusBuffers b(192, 6);
    DWORD size = 40, supported = 0;
    TraceScope trace;
    ASSERT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks), 0);
    // One successful query enters the services once and leaves them once.
    EXPECT_EQ(checks.nEntered, 1);
    EXPECT_EQ(checks.nLeft, 1);
    EXPECT_EQ(b.header.byValid, 1);
    EXPECT_EQ(b.header.dwInkArraySize, 192u);
    EXPECT_EQ(b.header.dwTankArraySize, 6u);
    EXPECT_EQ(std::vector<uint8_t>(b.header.byTag1F, b.header.byTag1F + 10),
              std::vector<uint8_t>({0xA1, 0xA2, 0xA3, 0, 0, 0, 0, 0, 0, 0}));
    // Slot by slot, what the scripted data turns into. Code 3 in slot 0 gives colour bit 0x2 and
    // the cyan type, code 5 in slot 1 gives 0x8 and the yellow type. The colour follows from the
    // code alone, while the name also needs the code to be the slot's own.
    const struct {
        uint8_t byRemain, byCapacity, byGenuine;
        uint32_t dwColorCode;
        const wchar_t* pszName;
    } expected[] = {
        {64, 1, 0, 0x2, L"KV-01CY"},
        {50, 2, 1, 0x8, L"KV-01YE"},
        {'r', 3, 1, 0x1, L""},  // black's code in slot 2: its colour, but no name of slot 2
        {'n', 4, 0, 0, L""},    // a code no slot knows
    };
    for (int slot = 0; slot < 4; ++slot) {
        const IcStatus& ink = b.inks[slot];
        EXPECT_EQ(ink.byRemain, expected[slot].byRemain) << slot;
        EXPECT_EQ(ink.byCapacity, expected[slot].byCapacity) << slot;
        EXPECT_EQ(ink.byGenuine, expected[slot].byGenuine) << slot;
        EXPECT_EQ(ink.dwColorCode, expected[slot].dwColorCode) << slot;
        EXPECT_EQ(Field(ink.szName), expected[slot].pszName) << slot;
    }
    // One tank reported: the others are unknown; nothing past the three tanks is written.
    EXPECT_EQ(std::vector<uint8_t>(b.tanks, b.tanks + 8),
              std::vector<uint8_t>({40, 0, 0xFF, 0, 0xFF, 0, 0xCC, 0xCC}));
}

TEST(InkStatusQuery, SizeProtocolWritesOnlyWhatTheCallerHas) {
    OwnDriverQueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    printer.SetModelValue(L"MaintenanceTankNum", 2);
    ScriptedChecks checks;
    DWORD supported = 0;
    TraceScope trace;
    {
        // A header smaller than the record: only the size comes back.
        InkStatusBuffers b(0, 0);
        // One byte short of the 40-byte header. The array sizes in the header are not filled in at
        // this stage, hence the 0 expected below; the caller learns them from a later call with a
        // full header.
        DWORD size = 39;
        EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks),
                  -57);
        EXPECT_EQ(size, 40u);
        EXPECT_EQ(b.header.dwInkArraySize, 0u);
    }
    {
        // The ink array is one byte short of 4 x 48 = 192 and the tank array is exactly right.
        // Both needed sizes come back, and the ink records stay untouched, as the zero level
        // shows.
        InkStatusBuffers b(191, 4);
        DWORD size = 40;
        EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks),
                  -57);
        EXPECT_EQ(b.header.dwInkArraySize, 192u);
        EXPECT_EQ(b.header.dwTankArraySize, 4u);
        EXPECT_EQ(b.inks[0].byRemain, 0);
    }
    {
        InkStatusBuffers b(192, 3);  // two tanks need four bytes
        DWORD size = 40;
        EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks),
                  -57);
        EXPECT_EQ(b.header.dwTankArraySize, 4u);
    }
    // With no buffer, a size that is too small still gets the needed size back. The next call
    // depends on that: size is now 40, so the missing buffer itself is the error and the code
    // changes from -57 to -50.
    DWORD size = 12;
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, nullptr, &size, checks), -57);
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, nullptr, &size, checks), -50);
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, nullptr, nullptr, checks), -50);
    // Holds over all the refused calls above, wherever in the query each one stopped.
    EXPECT_EQ(checks.nEntered, checks.nLeft);
}

TEST(InkStatusQuery, CheckFailuresAndMissingChipInformation) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    ScriptedChecks checks;
    DWORD supported = 0, size = 40;
    TraceScope trace;
    // A tank size of 0 is enough here, since the sample model asks for no tank bytes; the
    // successful call further down depends on it.
    InkStatusBuffers b(192, 0);
    // A failed status check hands its own code to the caller unchanged.
    checks.nCheckResult = -63;
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks), -63);
    checks.nCheckResult = 0;
    checks.nModelCheck = -1;
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks), -1);
    checks.nModelCheck = 1;
    // Missing chip information is not an error: the call returns 0, and the caller has to look at
    // byValid before it uses the verdicts.
    checks.bChipInfo = false;
    ASSERT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks), 0);
    EXPECT_EQ(b.header.byValid, 0);
    for (const IcStatus& ink : b.inks) EXPECT_EQ(ink.byGenuine, 255);
    // The claimed size is still 192, so a missing array is a bad argument and not a request for
    // the size.
    b.header.pInk = nullptr;
    EXPECT_EQ(QueryInkStatus(trace, printer.Name(), 1, &supported, b.Data(), &size, checks), -50);
}

TEST(InkStatusExQuery, FillsChipsAndFollowsTheSizeProtocol) {
    QueryPrinter printer;
    ASSERT_TRUE(printer.Ready());
    ScriptedChecks checks;
    DWORD supported = 0;
    TraceScope trace;
    IcStatusEx inks[4] = {};
    // 367 is one byte short of four 92-byte records. The three calls below build on each other:
    // the first corrects size from 15 to 16 and leaves 367 alone, the second corrects the array
    // size to 368, and the third succeeds with both corrected values.
    InkStatusExHeader header{0, 367, inks};
    DWORD size = 15;
    BYTE* data = reinterpret_cast<BYTE*>(&header);
    EXPECT_EQ(QueryInkStatusEx(trace, printer.Name(), 1, &supported, data, &size, checks), -57);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(header.dwArraySize, 367u);
    EXPECT_EQ(QueryInkStatusEx(trace, printer.Name(), 1, &supported, data, &size, checks), -57);
    EXPECT_EQ(header.dwArraySize, 368u);
    ASSERT_EQ(QueryInkStatusEx(trace, printer.Name(), 1, &supported, data, &size, checks), 0);
    EXPECT_EQ(header.nValid, 1);
    // The scripted verdict 1 of slot 0 becomes 0, as in the plain ink query.
    EXPECT_EQ(inks[0].byGenuine, 0);
    EXPECT_EQ(Field(inks[0].Logo), L"KORVA");
    EXPECT_EQ(Field(inks[0].szName), L"KV-01CY");
    EXPECT_EQ(inks[0].dwColorCode, 0x2u);
    EXPECT_EQ(inks[0].byYear, 0x0A);
    EXPECT_EQ(inks[0].byMonth, 0x03);
    // Slot 3 reports a code no slot knows: no colour, and its name is dropped.
    EXPECT_EQ(Field(inks[3].Logo), L"OTHER");
    EXPECT_EQ(Field(inks[3].szName), L"");
    EXPECT_EQ(inks[3].dwColorCode, 0u);
    // A model check that refuses with -1 is reported as -55; other refusals as they are.
    checks.nModelCheck = -1;
    EXPECT_EQ(QueryInkStatusEx(trace, printer.Name(), 1, &supported, data, &size, checks), -55);
    checks.nModelCheck = -7;
    EXPECT_EQ(QueryInkStatusEx(trace, printer.Name(), 1, &supported, data, &size, checks), -7);
}

TEST(InkStatusExports, GuardLevelAndModelCheck) {
    // The device ID reports a model that is not the driver's, so the real model check refuses this
    // printer. Calls that get that far fail there, without any status being read.
    QueryPrinter printer("KV-2000");
    ASSERT_TRUE(printer.Ready());
    IcStatusEx inks[4] = {};
    InkStatusExHeader header{0, 368, inks};
    DWORD size = 16, supported = 0;
    BYTE* data = reinterpret_cast<BYTE*>(&header);
    // The level is judged before the model: the answer is -58, not the model's refusal, and the
    // supported level comes back as 1.
    EXPECT_EQ(PrGetInkStatusEx(printer.Name(), 2, &supported, data, &size), -58);
    EXPECT_EQ(supported, 1u);
    EXPECT_EQ(PrGetInkStatusEx(printer.Name(), 1, &supported, data, &size), -55);
    // The buffer here is the other query's 16-byte header, too small for this one. The answer is
    // still -1 and not -57, because the model is checked before the size.
    EXPECT_EQ(PrGetInkStatus(printer.Name(), 1, &supported, data, &size), -1);
    {
        // The block ends the guard's life, so the calls after it are no longer turned away with
        // -72.
        ForeignGuard other;
        EXPECT_EQ(PrGetInkStatus(printer.Name(), 1, &supported, data, &size), -72);
        EXPECT_EQ(PrGetInkStatusEx(printer.Name(), 1, &supported, data, &size), -72);
    }
    // The install-data module of an unknown printer is not found first.
    EXPECT_EQ(PrGetInkStatus(L"No Such Printer", 1, &supported, data, &size), -69);
    EXPECT_EQ(PrGetInkStatus(L"", 1, &supported, data, &size), -51);
    // Whatever happened, the library's own resource module serves again.
    EXPECT_EQ(Globals().hResInstance, GetModuleHandleW(nullptr));
}

TEST(InkStatusExports, StatusCheckGivesLevelsNamesAndGenuineVerdicts) {
    // The levels in the reply are hexadecimal: 64 is read as 100, 32 as 50 and 19 as 25, while n
    // stays the letter. The codes 03, 05, 04 and 01 are those of slots 0 to 3, so every slot gets
    // its name.
    QueryPrinter printer("KV-1000",
                         "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\n"
                         "reply = binary st=04 ink=03:01:64,05:03:32,04:02:19,01:00:n rc=000F "
                         "logo=0100\n");
    ASSERT_TRUE(printer.Ready());
    InkStatusBuffers b(192, 0);
    DWORD size = 40, supported = 0;
    ASSERT_EQ(PrGetInkStatus(printer.Name(), 1, &supported, b.Data(), &size), 0);
    EXPECT_EQ(b.header.byValid, 1);
    const struct {
        uint8_t byRemain, byGenuine;
        uint32_t dwColorCode;
        const wchar_t* pszName;
    } expected[] = {
        {100, 0, 0x2, L"KV-01CY"},  // the logo word flags slot 0
        {50, 1, 0x8, L"KV-01YE"},
        {25, 1, 0x4, L"KV-01MA"},
        {'n', 1, 0x1, L"KV-01BK/KV-01BKXL"},
    };
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(b.inks[slot].byRemain, expected[slot].byRemain) << slot;
        EXPECT_EQ(b.inks[slot].byGenuine, expected[slot].byGenuine) << slot;
        EXPECT_EQ(b.inks[slot].dwColorCode, expected[slot].dwColorCode) << slot;
        EXPECT_EQ(Field(b.inks[slot].szName), expected[slot].pszName) << slot;
    }
    // The counts are compared with each other and not with a fixed number, so the test holds
    // however many channels the check opens, as long as it closes them.
    EXPECT_EQ(printer.Sim().CountCalls("QXOpenChannel("),
              printer.Sim().CountCalls("QXCloseChannel("));
}
