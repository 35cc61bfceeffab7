// Status code rules, table lookups, the "hbm" walk and the sub-message marks: plain logic.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "comm/qx_api_channel.h"
#include "status/message_format.h"
#include "status/status_tables.h"

namespace {

// Builds a record with one status and one error code. WarningCount is set from the list so that
// the two agree, and the four ink values go to slots 0 to 3, with 50 as a level that raises no
// condition.
PrinterStatusData Record(uint8_t st, uint8_t er, std::vector<uint8_t> warnings,
                         std::array<uint8_t, 4> inks = {50, 50, 50, 50}) {
    PrinterStatusData d;
    d.Status = {st};
    d.Error = {er};
    d.Warning = warnings;
    d.WarningCount = static_cast<uint8_t>(warnings.size());
    d.InkLevelCount = 4;
    std::copy(inks.begin(), inks.end(), d.Ink.begin());
    return d;
}

constexpr uint8_t kNoError = PrinterStatusData::kNoCode;

}  // namespace

// The order of the table rows decides when several could match. With error 0x05 the inks {0, 50,
// 0xFF, 50} hold both an empty and a missing cartridge, and the missing one wins with 25 instead
// of 2. State 0x08 with error 0x04 gives 19, not the paper jam number 6, so there the state comes
// first.
TEST(StatusCodeTable, FirstMatchingRowGivesTheStatusNumber) {
    struct Case {
        const char* what;
        PrinterStatusData record;
        int32_t statusNo;
    } cases[] = {
        {"ready", Record(0x04, kNoError, {}), 1},
        {"ink low wins over ready", Record(0x04, kNoError, {0x11}), 20},
        {"error state without error or warning", Record(0x00, kNoError, {}), 21},
        {"error state with only a warning", Record(0x00, kNoError, {0x10}), 9},
        {"paper jam", Record(0x00, 0x04, {0x11}), 6},
        {"not installed before ink out", Record(0x00, 0x05, {}, {0, 50, 0xFF, 50}), 25},
        {"replace", Record(0x00, 0x05, {}, {50, 0xFE, 50, 50}), 60},
        {"ink out", Record(0x00, 0x05, {}, {50, 50, 50, 0}), 2},
        {"cartridge issue", Record(0x00, 0x05, {}, {0xFD, 50, 50, 50}), 61},
        {"ink error without a slot condition", Record(0x00, 0x05, {}), 9},
        {"unknown error", Record(0x00, 0x33, {}), 9},
        {"setup state", Record(0x08, 0x04, {}), 19},
        {"waste ink warning", Record(0x04, kNoError, {0x20}), 32},
        {"busy", Record(0x03, kNoError, {}), 11},
        {"cleaning", Record(0x07, kNoError, {}), 10},
        {"unknown state", Record(0x09, kNoError, {}), 21},
        // The chosen warning is the first with high nibble 2, else 4, else 3, else 1.
        {"0x2n first", Record(0x04, kNoError, {0x11, 0x20}), 32},
        {"0x4n hides ink low", Record(0x04, kNoError, {0x12, 0x40}), 1},
        {"0x3n hides ink low", Record(0x04, kNoError, {0x12, 0x31}), 1},
        {"nibble 1 beats other codes", Record(0x04, kNoError, {0x55, 0x16}), 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchStatusCode(c.record).nStatusNo, c.statusNo) << c.what;
}

TEST(StatusCodeTable, WarningAndConditionBits) {
    // Each slot owns four bits. Code 0x10 sets bit 0, 0x17 sets bit 28 (4 * 7) and 0x33 sets bit
    // 13 (4 * 3 + 1). The codes 0x38 and 0x18 lie past the eighth slot, and 0x20 belongs to no
    // slot, so they add nothing.
    EXPECT_EQ(WarningBitsOf(Record(4, kNoError, {0x10, 0x33, 0x17, 0x38, 0x18, 0x20})),
              0x1u | 0x2000u | 0x10000000u);
    // One ink value for each condition, four bits per slot: 0 gives 1 in slot 0, 0xFE gives 2 in
    // slot 1, 0xFF gives 4 in slot 2 and 0xFD gives 8 in slot 3, together 0x8421.
    PrinterStatusData inks = Record(0, 5, {}, {0, 0xFE, 0xFF, 0xFD});
    inks.Ink[4] = 0;  // only slots 0 to 3 count
    EXPECT_EQ(InkConditionBitsOf(inks), 0x8421u);
    // The values 1 and 0xFC sit right beside the special ones and must still count as no
    // condition.
    EXPECT_EQ(InkConditionBitsOf(Record(0, 5, {}, {1, 100, 0xFC, 50})), 0u);
}

TEST(StatusInfoTable, SearchFallsBackOnlyThroughTheCaller) {
    const int last = StatusInfoRowCount() - 1;
    EXPECT_EQ(FindStatusInfoRow(0, -1), last);
    // A number without a row gives -1 and not the last row, so the caller has to make a second
    // search with -1 to get the general row of a format.
    EXPECT_EQ(FindStatusInfoRow(0, 59), -1);
    EXPECT_EQ(FindStatusInfoRow(3, -1), -1);
    EXPECT_EQ(StatusInfoRow(last)[kColFormat], 0);
    EXPECT_EQ(StatusInfoRow(last + 1), nullptr);
    // Every status number the code table yields has a row of format 1.
    for (int st : {0x00, 0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x0A, 0x0B}) {
        // Nine states by eight errors, without warnings and with ordinary ink levels; a result of
        // -1 would mean a status number that format 1 cannot show.
        for (int er : {0x00, 0x01, 0x04, 0x06, 0x10, 0x12, 0x20, 0xFF}) {
            const int32_t no =
                MatchStatusCode(Record(static_cast<uint8_t>(st), static_cast<uint8_t>(er), {}))
                    .nStatusNo;
            EXPECT_GE(FindStatusInfoRow(1, no), 0) << no;
        }
    }
    // Every row's picture type has a picture row.
    for (int i = 0; i < StatusInfoRowCount(); ++i) {
        EXPECT_NE(FindPictureRow(StatusInfoRow(i)[kColPictureType]), nullptr) << i;
    }
    // Column 4 is the icon id that the resource test looks up. Types without a row, such as 0 and
    // 11, give null, so callers must check before indexing.
    EXPECT_EQ(FindPictureRow(3)[4], 770);
    EXPECT_EQ(FindPictureRow(0), nullptr);
    EXPECT_EQ(FindPictureRow(11), nullptr);
}

TEST(StatusInfoTable, ReplyFormatFollowsTheStatusChannelList) {
    for (const StatusChannelRow& row : kStatusChannels) {
        EXPECT_EQ(ReplyFormatOfChannel(row.dwChannel), row.nReplyFormat) << row.dwChannel;
    }
    // A channel outside the list has its own answer, kFormatNone, and does not borrow the format
    // of another row.
    EXPECT_EQ(ReplyFormatOfChannel(5), kFormatNone);
}

// After the three header letters come records of a type byte, a length byte and the data. Type
// 0xFE carries the status number with its low byte first, so 22, 0 reads as 22 and 1, 2, 3, 4 as
// 0x04030201. Skipping goes by length: the record 0x10, 2, 0xFE, 0xFF is passed over whole, and
// its data bytes are not taken for a status or end record.
TEST(HbmReply, RecordWalk) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HbmResult result;
        int32_t statusNo;
    } cases[] = {
        {"status record", {'h', 'b', 'm', 0xFE, 2, 22, 0}, HbmResult::kStatus, 22},
        {"header in any case", {'H', 'b', 'M', 0xFE, 1, 7}, HbmResult::kStatus, 7},
        {"other records skipped",
         {'h', 'b', 'm', 0x10, 2, 0xFE, 0xFF, 0xFE, 1, 5},
         HbmResult::kStatus,
         5},
        {"at most 4 bytes",
         {'h', 'b', 'm', 0xFE, 5, 1, 2, 3, 4, 5},
         HbmResult::kStatus,
         0x04030201},
        {"last status wins", {'h', 'b', 'm', 0xFE, 1, 3, 0xFE, 1, 4}, HbmResult::kStatus, 4},
        {"empty status is 0", {'h', 'b', 'm', 0xFE, 0}, HbmResult::kStatus, 0},
        {"trailing type byte ignored", {'h', 'b', 'm', 0xFE, 1, 9, 0x01}, HbmResult::kStatus, 9},
        {"no records", {'h', 'b', 'm'}, HbmResult::kNoStatus, -1},
        {"end record", {'h', 'b', 'm', 0xFE, 1, 9, 0xFF, 0}, HbmResult::kRefused, -1},
        {"record cut short", {'h', 'b', 'm', 0xFE, 4, 1, 2}, HbmResult::kRefused, -1},
        {"other header", {'h', 'b', 'x', 0xFE, 1, 9}, HbmResult::kRefused, -1},
        {"too short", {'h', 'b'}, HbmResult::kRefused, -1},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows whether the walk wrote a number. In the "end record" case a
        // status of 9 is met before the refusal, so the number may be handed out only once the
        // whole reply is accepted.
        int32_t statusNo = -1;
        EXPECT_EQ(WalkHbmReply(c.bytes.data(), static_cast<int>(c.bytes.size()), &statusNo),
                  c.result)
            << c.what;
        // A refused reply leaves the number alone, even after a status record.
        EXPECT_EQ(statusNo, c.statusNo) << c.what;
    }
    EXPECT_EQ(WalkHbmReply(nullptr, 5, nullptr), HbmResult::kRefused);
}

// Condition and warning words hold four bits for each slot, slot 0 lowest. Message 3026 takes the
// slots with condition 2, 4 or 8, so 0x8421 marks slots 1, 2 and 3, while 3029 leaves out
// condition 8 and marks 1 and 2.
TEST(InkSubMessage, SlotsMarkedPerMessage) {
    // Slot conditions 0x1, 0x2, 0x4, 0x8; warnings: slot 0 low, slot 1 very low, slot 3 low.
    const uint32_t condition = 0x8421;
    const uint32_t warning = 0x1021;
    struct Case {
        int32_t messageID;
        std::vector<int> slots;
    } cases[] = {
        {3024, {0}},    {3026, {1, 2, 3}}, {3029, {1, 2}},
        {3032, {1, 2}}, {3051, {0}},  // slot 3 is low but its cartridge is not recognised
        {3052, {1}},    {3103, {3}},       {3004, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> marked;
        // Slots -1 and 4 lie just outside the four cartridges and must come back unmarked for each
        // message.
        for (int slot = -1; slot <= 4; ++slot) {
            if (IsInkSubMessageSlot(c.messageID, condition, warning, slot)) marked.push_back(slot);
        }
        EXPECT_EQ(marked, c.slots) << c.messageID;
        EXPECT_EQ(HasInkSubMessage(c.messageID), c.messageID != 3004) << c.messageID;
    }
}

TEST(MessageFormat, ArgumentsGoInOrderAndNothingElseIsInterpreted) {
    EXPECT_EQ(FillFormat(L"Replace:\r\n%s", {L"Cyan\r\n"}), L"Replace:\r\nCyan\r\n");
    EXPECT_EQ(FillFormat(L"n=%d&a=%s&b=%ls", {L"4", L"10", L"NA"}), L"n=4&a=10&b=NA");
    // "%%" gives one percent sign and uses no argument. Once the arguments run out, the remaining
    // fields become empty, %n included, so only the three spaces between and before them are left
    // after "a".
    EXPECT_EQ(FillFormat(L"100%% %s %s %n %x", {L"a"}), L"100% a   ");
    // Width and precision are skipped, not applied: x is neither padded to 5 nor cut.
    EXPECT_EQ(FillFormat(L"%-5.2s|", {L"x"}), L"x|");
    // A percent sign that starts no complete field stays in the text as it is, both at the end and
    // before a character such as "!".
    EXPECT_EQ(FillFormat(L"end %", {}), L"end %");
    EXPECT_EQ(FillFormat(L"%!", {L"x"}), L"%!");
}
