/*
 * Feeds hand-written replies and data-file texts to the cartridge parsers and compares whole
 * results, with no printer or simulator involved. Chip replies go through a helper into one record
 * of a slot array, while remaining-count replies go straight to their own parser, which fills two
 * integers. Data-file entries are taken through their steps in order: hex text is decoded, split
 * into two chip codes and a name, then matched against a record. The last tests cover the logo
 * words and the folding of a status word and a slot mask into one flag for each slot.
 */
#include <gtest/gtest.h>

#include <string>

#include "cartridge/csic_reply.h"
#include "cartridge/logo_words.h"

namespace {
// Nine bytes that must open a reply; the "length" cases below count them, so length 11 is the echo
// plus "II". It has to be defined before kGood, since objects at this level are initialised in the
// order they are written.
const std::string kEcho = "@BDC PS\r\n";
const std::string kGood = kEcho + "II:01;PDY:0A;PDM:03;IC1:1234;IC2:0056;LOG:X;\x0C";

// One reply with both of its outcomes. They are kept apart because a result of -1 does not mean an
// empty record: what was read before the fault stays.
struct ReplyCase {
    const char* name;
    std::string reply;
    int result;
    CsicCartridgeInfo expect;  // the record after the parse
};

// Builds an expected record. 0xFF in a byte field and 0xFFFF in a chip code stand for "unknown",
// so the ink kinds default to 0xFF for replies that do not carry them.
CsicCartridgeInfo Info(uint8_t version, uint8_t year, uint8_t month, uint16_t ic1, uint16_t ic2,
                       std::wstring logo, uint8_t ik1 = 0xFF, uint8_t ik2 = 0xFF) {
    CsicCartridgeInfo r;
    r.byFormatVersion = version;
    r.byYear = year;
    r.byMonth = month;
    r.wChipCode1 = ic1;
    r.wChipCode2 = ic2;
    r.byInkKind1 = ik1;
    r.byInkKind2 = ik2;
    r.strLogo = std::move(logo);
    return r;
}

// Returns the parser's result and leaves the record for the caller to compare. An empty reply is
// passed as a null pointer with length 0, so that case is covered too.
int Parse(const std::string& reply, CsicCartridgeInfo* records, int index) {
    // An exact-size heap copy: a read past the end shows as garbage, not as a neighbour's byte.
    std::vector<uint8_t> bytes(reply.begin(), reply.end());
    return AnalyzeInfomationData(bytes.empty() ? nullptr : bytes.data(),
                                 static_cast<int>(bytes.size()), records, index);
}
}  // namespace

TEST(CsicReply, RepliesToRecords) {
    const CsicCartridgeInfo unknown;
    const CsicCartridgeInfo good = Info(1, 10, 3, 0x1234, 0x0056, L"X");
    // An item is stored only once its semicolon is seen: "PDY:0A," leaves the year at 0xFF. The
    // format version is the exception and is kept as soon as its two digits are there, so "II:01"
    // at length 14 gives version 1 together with -1. Digits that are not hex leave their field
    // unknown without failing the reply, but a missing terminator fails it even when all items
    // were read.
    const ReplyCase cases[] = {
        {"good", kGood, 1, good},
        {"lower-case tag and keys", kEcho + "ii:01;pdy:0A;pdm:03;ic1:1234;ic2:0056;log:X;\x0C", 1,
         good},
        {"terminator 0xFF", kEcho + "II:01;PDY:0A;PDM:03;IC1:1234;IC2:0056;LOG:X;\xFF", 1, good},
        {"no terminator", kEcho + "II:01;PDY:0A;PDM:03;IC1:1234;IC2:0056;LOG:X;", -1, good},
        {"ink kinds", kEcho + "II:02;IK1:05;IK2:0b;\x0C", 1,
         Info(2, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"", 5, 11)},
        {"unknown item skipped", kEcho + "II:01;PDY:0A;ZZZ:77;PDM:03;IC1:1234;IC2:0056;LOG:X;\x0C",
         1, good},
        {"comma after a value", kEcho + "II:01;PDY:0A,PDM:03;\x0C", -1,
         Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"value cut by the end", kEcho + "II:01;IC1:12", -1,
         Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"logo without its ;", kEcho + "II:01;LOG:KORVA\x0C", -1,
         Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"non-hex digits keep the field unknown", kEcho + "II:01;PDY:G1;IC1:12x4;PDM:03;\x0C", 1,
         Info(1, 0xFF, 3, 0xFFFF, 0xFFFF, L"")},
        {"non-hex format version", kEcho + "II:NA;\x0C", 1, unknown},
        {"duplicated items: last value wins, logo appended",
         kEcho + "II:01;PDY:0A;PDY:0B;LOG:KOR;LOG:VA;\x0C", 1,
         Info(1, 11, 0xFF, 0xFFFF, 0xFFFF, L"KORVA")},
        {"out-of-range values are kept as read", kEcho + "II:01;PDM:63;\x0C", 1,
         Info(1, 0xFF, 0x63, 0xFFFF, 0xFFFF, L"")},
        {"empty logo", kEcho + "II:01;LOG:;\x0C", 1, Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"no II:", kEcho + "IR:01;\x0C", -1, unknown},
        {"length 11", kEcho + "II", -1, unknown},
        {"length 13", kEcho + "II:0", -1, unknown},
        {"length 14", kEcho + "II:01", -1, Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"no ; after the version", kEcho + "II:01,PDY:0A;\x0C", -1,
         Info(1, 0xFF, 0xFF, 0xFFFF, 0xFFFF, L"")},
        {"only the echo", kEcho, -1, unknown},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CsicCartridgeInfo records[kCsicSlots];
        // Old contents show that the record is cleared before parsing. This matters most for the
        // logo, because LOG items are appended: without the clearing, "X" would end up as
        // "staleX".
        records[2].strLogo = L"stale";
        records[2].byYear = 7;
        EXPECT_EQ(c.result, Parse(c.reply, records, 2));
        EXPECT_EQ(c.expect, records[2]);
        // Nothing outside the record at the index changes.
        EXPECT_EQ(unknown, records[1]);
        EXPECT_EQ(unknown, records[3]);
    }
}

// The echo is the dividing line. A reply with the right echo clears the record even if the rest is
// useless, as in "only the echo" above, whereas a wrong echo or a bad argument must leave the
// earlier contents alone.
TEST(CsicReply, RefusedBeforeTouchingTheRecord) {
    CsicCartridgeInfo records[kCsicSlots];
    records[0].strLogo = L"kept";
    const CsicCartridgeInfo before = records[0];
    EXPECT_EQ(-1, Parse("@BDC ST\r\nII:01;\x0C", records, 0));  // not the echo
    EXPECT_EQ(-1, Parse("@BDC", records, 0));                   // shorter than the echo
    EXPECT_EQ(-1, Parse("", records, 0));
    // Valid indexes run from 0 to kCsicSlots - 1; the value on either side of that range is
    // refused.
    EXPECT_EQ(-1, Parse(kGood, records, -1));
    EXPECT_EQ(-1, Parse(kGood, records, kCsicSlots));
    EXPECT_EQ(-1, Parse(kGood, nullptr, 0));
    EXPECT_EQ(before, records[0]);
}

// The eight characters after IR: are two hex numbers of four digits, black first: 00120034 gives
// 0x12 and 0x34. NAVL or busy in either half gives 0 with both counts at -1, so the good half is
// dropped too. Digits that are not hex spoil only their own half and the result stays 1. A missing
// semicolon gives -1 although both counts have been filled in.
TEST(CsicReply, RemainingCounts) {
    struct {
        std::string reply;
        int result, black, color;
    } cases[] = {
        {kEcho + "IR:00120034;\x0C", 1, 0x12, 0x34},
        {kEcho + "ir:00120034;", 1, 0x12, 0x34},
        {kEcho + "IR:00120034", -1, 0x12, 0x34},
        {kEcho + "IR:00120034,", -1, 0x12, 0x34},
        {kEcho + "IR:NAVL0034;", 0, -1, -1},
        {kEcho + "IR:0012busy;", 0, -1, -1},
        {kEcho + "II:01;\x0C", 0, -1, -1},
        {kEcho + "IR:0012", -1, -1, -1},
        {kEcho + "IR", -1, -1, -1},
        {"@BDC XX\r\nIR:00120034;", -1, -1, -1},
        {kEcho + "IR:00zz0034;", 1, -1, 0x34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<uint8_t> bytes(c.reply.begin(), c.reply.end());
        // Neither 7 may survive: the counts are written even when the reply is refused for its
        // echo, so callers get -1 and not a leftover.
        int black = 7, color = 7;
        EXPECT_EQ(c.result,
                  AnalyzeRemainData(bytes.data(), static_cast<int>(bytes.size()), &black, &color));
        EXPECT_EQ(c.black, black);
        EXPECT_EQ(c.color, color);
    }
}

// Data-file entries hold text as pairs of hex digits, with @ (code 40) replaced by the third
// argument. The chip codes inside are decimal while the chips report hex, so 4660 and 86 match
// 0x1234 and 0x56.
TEST(CsicReply, DatEntries) {
    auto decode = [](const std::wstring& text) {
        return DecodeHexText(text.c_str(), static_cast<int>(text.size()), L"(R)");
    };
    // "4660,86,KV-40@ Black"
    EXPECT_EQ(L"4660,86,KV-40(R) Black", decode(L"343636302C38362C4B562D34304020426C61636B"));
    // Seven digits drop the whole text; the three complete pairs are not kept.
    EXPECT_EQ(L"", decode(L"3436363"));     // odd number of digits
    EXPECT_EQ(L"", decode(L"34G6"));        // not hex
    EXPECT_EQ(L"AB", decode(L"41420043"));  // a zero code ends the text
    // The 1000 digits are 500 character codes, and the result is cut at kCsicTextMax.
    EXPECT_EQ(kCsicTextMax, decode(std::wstring(1000, L'4')).size());

    const CsicDatEntry entry = SplitCsicEntry(decode(L"343636302C38362C4B562D343040"));
    EXPECT_EQ(4660, entry.wChipCode1);
    EXPECT_EQ(86, entry.wChipCode2);
    EXPECT_EQ(L"KV-40(R)", entry.strName);
    CsicCartridgeInfo record;
    record.wChipCode1 = 0x1234;
    record.wChipCode2 = 0x56;
    EXPECT_TRUE(MatchesCartridge(entry, record));

    // An entry that did not decode matches nothing, not even a chip that reads 0 and 0.
    const CsicDatEntry odd = SplitCsicEntry(decode(L"303"));
    EXPECT_EQ(0, odd.wChipCode1);
    EXPECT_EQ(0, odd.wChipCode2);
    record.wChipCode1 = 0;
    record.wChipCode2 = 0;
    EXPECT_FALSE(MatchesCartridge(odd, record));

    // Only the first two commas separate fields, so a name may contain commas itself.
    EXPECT_EQ(L"a,b", SplitCsicEntry(L"1,2,a,b").strName);
    EXPECT_EQ(L"", SplitCsicEntry(L"1").strName);
}

// The comparison is exact in length and in case. The item keys of a reply may be in lower case,
// but the logo text may not.
TEST(CsicReply, LogoWords) {
    EXPECT_EQ(5u, LogoWord1().size());
    EXPECT_EQ(10u, LogoWord2().size());
    EXPECT_TRUE(IsGenuineLogo(LogoWord1()));
    EXPECT_TRUE(IsGenuineLogo(LogoWord2()));
    EXPECT_FALSE(IsGenuineLogo(std::wstring(LogoWord1()) + L" "));
    EXPECT_FALSE(IsGenuineLogo(L"korva"));
    EXPECT_FALSE(IsGenuineLogo(L""));
}

#include "cartridge/csic_logo_flags.h"

// The two bytes of the logo word are combined with OR, then masked with the RC code and the low
// four bits. For 0x0204 with 0xF that is 0x02 | 0x04 = 0x6, which flags slots 2 and 3.
TEST(CsicLogoFlags, FromStatusWords) {
    struct {
        int32_t logo, rc;
        int bits;
    } cases[] = {
        {0x0100, 0x3, 0x1},  // the high byte marks slot 1
        {0x0001, 0x3, 0x1},  // so does the low byte
        {0x0204, 0xF, 0x6},  // both bytes combine
        {0x0F0F, 0x5, 0x5},  // the RC mask keeps slots 1 and 3
        {0x0F0F, 0x0, 0x0},  // a mask of 0 selects nothing here
        {0x00F0, 0xF, 0x0},  // only the low four bits count
        {-1, 0xF, 0xF},      // an unreported word reads as all bits
        {0x0800, 0x8, 0x8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo);
        // The 7s make sure that each slot is written as 0 or 1, including slots outside the mask.
        CsicLogoFlags flags{7, 7, 7, 7};
        EXPECT_EQ(c.bits, CsicWrDlg::CheckLOGOflagErr(c.logo, c.rc, &flags));
        for (int i = 0; i < kCsicSlots; ++i) EXPECT_EQ((c.bits >> i) & 1, flags[i]) << i;
        EXPECT_EQ(c.bits != 0, AnyLogoFlag(flags));
    }
}
