/*
 * Turns the codes of a status record into a status number, and that number into its row of texts,
 * picture and buttons, by searching constant tables. MatchStatusCode gives the number and
 * FindStatusInfoRow the row index; for the other reply format, WalkHbmReply reads the number
 * straight from the bytes. Ink conditions and warnings travel as 32-bit words with one nibble per
 * slot, slot 0 lowest, and the builders, the table masks and IsInkSubMessageSlot must agree on
 * what each bit in a nibble means.
 */
#include "status/status_tables.h"

#include <cctype>
#include <iterator>

namespace {

// Both markers are negative so that they cannot collide with a code byte, which lies between 0 and
// 255.
constexpr int32_t kAny = -1;
constexpr int32_t kNone = -2;

struct StatusCodeRow {
    int32_t nSt;
    int32_t nEr;
    int32_t nWr;
    // Zero asks for no ink test. Otherwise one common bit in any slot is enough: 0x22222222 picks
    // bit 0x2 of all eight nibbles.
    uint32_t dwConditionMask;
    int32_t nStatusNo;
};

// Scanned in order; the first match wins.
constexpr StatusCodeRow kStatusCodeTable[] = {
    {0x00, kNone, kNone, 0, 21},        {0x00, 0x00, kAny, 0, 14},
    {0x00, 0x01, kAny, 0, 18},          {0x00, 0x04, kAny, 0, 6},
    {0x00, 0x05, kAny, 0x44444444, 25}, {0x00, 0x05, kAny, 0x22222222, 60},
    {0x00, 0x05, kAny, 0x11111111, 2},  {0x00, 0x05, kAny, 0x88888888, 61},
    {0x00, 0x06, kAny, 0, 5},           {0x00, 0x10, kAny, 0, 31},
    {0x00, 0x12, kAny, 0, 30},          {0x00, kAny, kAny, 0, 9},
    {0x08, kAny, kAny, 0, 19},          {0x0A, kAny, kAny, 0, 58},
    {kAny, kAny, 0x10, 0, 20},          {kAny, kAny, 0x11, 0, 20},
    {kAny, kAny, 0x12, 0, 20},          {kAny, kAny, 0x13, 0, 20},
    {kAny, kAny, 0x14, 0, 20},          {kAny, kAny, 0x15, 0, 20},
    {kAny, kAny, 0x16, 0, 20},          {kAny, kAny, 0x20, 0, 32},
    {0x01, kAny, kAny, 0, 17},          {0x02, kAny, kAny, 0, 11},
    {0x03, kAny, kAny, 0, 11},          {0x04, kAny, kAny, 0, 1},
    {0x07, kAny, kAny, 0, 10},          {kAny, kAny, kAny, 0, 21},
};
static_assert(std::size(kStatusCodeTable) == 28);

// Format, status no., simple no., notify no., title, message, picture type, utility parameter,
// trouble page, 0, sound, main button, sub button. The last row ends the table.
constexpr int32_t kStatusInfoTable[][kStatusInfoColumns] = {
    {1, 14, 12, 12, 3506, 3006, 7, 65535, 0, 0, 16010, 1601, 0},
    {1, 18, 999, 12, 3507, 3007, 1, 65535, 0, 0, 0, 1612, 0},
    {1, 6, 5, 12, 3510, 3010, 4, 1, 2, 0, 16003, 1605, 0},
    {1, 2, 10, 12, 3524, 3024, 2, 0, 1, 0, 16008, 1612, 0},
    {1, 25, 10, 12, 3533, 3029, 2, 0, 1, 0, 16008, 1612, 0},
    {1, 60, 10, 12, 3536, 3032, 2, 0, 1, 0, 16008, 1612, 0},
    {1, 61, 10, 12, 3597, 3103, 2, 0, 1, 0, 16008, 1612, 0},
    {1, 5, 3, 12, 3512, 3012, 3, 65535, 0, 0, 16001, 1606, 1608},
    {1, 31, 12, 12, 3532, 3028, 7, 65535, 0, 0, 16010, 1601, 0},
    {1, 30, 12, 12, 3531, 3027, 9, 65535, 0, 0, 16010, 1612, 0},
    {1, 9, 12, 12, 3514, 3014, 7, 65535, 0, 0, 16010, 1601, 0},
    {1, 17, 999, 12, 3501, 3001, 1, 65535, 0, 0, 0, 1601, 0},
    {1, 11, 999, 999, 3502, 3002, 1, 65535, 0, 0, 0, 1600, 0},
    {1, 1, 1, 1, 3504, 3004, 1, 65535, 0, 0, 0, 1600, 0},
    {1, 10, 1, 1, 3523, 3023, 1, 65535, 0, 0, 0, 1601, 0},
    {1, 19, 12, 12, 3526, 3026, 2, 0, 1, 0, 16010, 1601, 0},
    {1, 58, 1, 1, 3554, 3050, 1, 65535, 0, 0, 0, 1601, 0},
    {1, 20, 9, 9, 3555, 3051, 5, 1, 1, 0, 16007, 1601, 0},
    {1, 32, 13, 501, 3541, 3036, 8, 65535, 0, 0, 16011, 1601, 0},
    {1, 16, 12, 12, 3525, 3025, 7, 65535, 0, 0, 16010, 1601, 0},
    {1, 21, 11, 11, 3528, 2002, 6, 65535, 0, 0, 16009, 1601, 0},
    {1, 22, 14, 14, 3528, 2002, 6, 65535, 0, 0, 16009, 1601, 0},
    {1, 59, 12, 12, 3582, 3079, 7, 65535, 0, 0, 16010, 1600, 1614},
    {1, -1, 12, 12, 3529, 2101, 7, 65535, 0, 0, 16010, 1601, 0},
    {2, 22, 11, 11, 3528, 2002, 6, 65535, 0, 0, 16009, 1601, 0},
    {2, -1, 11, 11, 3530, 2102, 6, 65535, 0, 0, 16009, 1601, 0},
    {0, 1000, 1, 1, 3527, 2001, 1, 65535, 0, 0, 0, 1600, 0},
    {0, -1, 11, 11, 3528, 2002, 6, 65535, 0, 0, 16009, 1600, 0},
};
// No row of the code table yields 16, 22 or 59, so for format 1 CreateStatusObject reaches those
// rows through a forced number.
static_assert(std::size(kStatusInfoTable) == 28);

// Type, picture, always 1, frame period, animated icon, animation flag; ended by type 0.
constexpr int32_t kPictureTable[][kPictureColumns] = {
    {1, 511, 1, 759, 0, 0},    {2, 512, 1, 761, 0, 1}, {3, 512, 1, 760, 770, 1},
    {4, 512, 1, 752, 0, 1},    {5, 510, 1, 761, 0, 1}, {6, 512, 1, 750, 0, 1},
    {7, 512, 1, 758, 0, 1},    {8, 510, 1, 758, 0, 1}, {9, 512, 1, 760, 0, 1},
    {10, 512, 1, 760, 777, 1}, {0, 0, 0, 0, 0, 0},
};

bool CodeMatches(int32_t column, uint8_t code) {
    if (column == kAny) return true;
    if (column == kNone) return code == PrinterStatusData::kNoCode;
    return (column & 0xFF) == code;
}

bool WarningMatches(int32_t column, const PrinterStatusData& record, uint8_t warning) {
    if (column == kAny) return true;
    // The list itself is tested, because ChooseWarningCode returns 0 for an empty list and that
    // alone would not tell it from a real code 0.
    if (column == kNone) return record.Warning.empty();
    return (column & 0xFF) == warning;
}

}  // namespace

int32_t ReplyFormatOfChannel(uint32_t channel) {
    switch (channel) {
        case 4:
        case 0x10000005:
        case 0x10010003:
        case 0x10000003:
            return kFormatBdc;
        case 0x2000001:
            return kFormatHbm;
        default:
            return kFormatNone;
    }
}

// The low half of the code is the slot and the high half picks the bit: 0x13 gives 0x1000 and 0x33
// gives 0x2000, both in the nibble of slot 3.
uint32_t WarningBitOf(uint8_t warningCode) {
    const unsigned n = warningCode & 0x0F;
    // Slot 8 would need a shift by 32, which is undefined for a 32-bit value.
    if (n > 7) return 0;
    switch (warningCode & 0xF0) {
        case 0x10:
            return 0x1u << (4 * n);
        case 0x30:
            return 0x2u << (4 * n);
        default:
            return 0;
    }
}

uint32_t WarningBitsOf(const PrinterStatusData& record) {
    uint32_t bits = 0;
    for (uint8_t code : record.Warning) bits |= WarningBitOf(code);
    return bits;
}

// Each slot sets at most one bit of its nibble. With ink code 0 in slot 0 and kInkReplace in slot
// 1 the word is 0x1 | 0x20 = 0x21, if the other slots hold none of the four codes.
uint32_t InkConditionBitsOf(const PrinterStatusData& record) {
    uint32_t bits = 0;
    for (int n = 0; n < kStatusInkSlots; ++n) {
        uint32_t nibble = 0;
        switch (record.Ink[n]) {
            case 0:
                nibble = 0x1;
                break;
            case PrinterStatusData::kInkReplace:
                nibble = 0x2;
                break;
            case PrinterStatusData::kInkNotAvailable:
                nibble = 0x4;
                break;
            case PrinterStatusData::kInkCartridgeIssue:
                nibble = 0x8;
                break;
            default:
                break;
        }
        bits |= nibble << (4 * n);
    }
    return bits;
}

uint8_t ChooseWarningCode(const PrinterStatusData& record) {
    if (record.Warning.empty()) return 0;
    // The order is the priority of the warning groups, not their numeric order. For the warnings
    // 0x12 and 0x20 the result is 0x20, whichever came first in the reply.
    for (uint8_t nibble : {0x20, 0x40, 0x30, 0x10}) {
        for (uint8_t code : record.Warning) {
            if ((code & 0xF0) == nibble) return code;
        }
    }
    return record.Warning.front();
}

// Walks the table from the top, so a special row has to stand above a general one. State 0x00 and
// error 0x05 with condition bits 0x21 miss the mask 0x44444444, then hit 0x22222222 and give 60,
// although the row for 0x11111111 would match too. With no condition bit set, the four masked rows
// fail and the later row for state 0x00 gives 9. The last row accepts everything and gives 21.
StatusCodeMatch MatchStatusCode(const PrinterStatusData& record) {
    const uint8_t st = FirstCode(record.Status);
    const uint8_t er = FirstCode(record.Error);
    // One warning speaks for the whole list, so a 0x4x warning hides a 0x12 beside it from the
    // warning rows.
    const uint8_t wr = ChooseWarningCode(record);
    bool haveBits = false;
    uint32_t conditionBits = 0;
    for (int i = 0; i < static_cast<int>(std::size(kStatusCodeTable)); ++i) {
        const StatusCodeRow& row = kStatusCodeTable[i];
        if (!CodeMatches(row.nSt, st) || !CodeMatches(row.nEr, er) ||
            !WarningMatches(row.nWr, record, wr)) {
            continue;
        }
        if (row.dwConditionMask != 0) {
            if (!haveBits) {
                // Worked out when the first masked row is reached and reused for the next ones.
                // The field in the record cannot serve here, because ConvertStatusInfo fills it
                // after the number is chosen.
                conditionBits = InkConditionBitsOf(record);
                haveBits = true;
            }
            if ((conditionBits & row.dwConditionMask) == 0) continue;
        }
        return {i, row.nStatusNo};
    }
    return {};
}

// The comparison is exact: -1 in the number column is an ordinary key here, not a wildcard like
// kAny. Format 1 with number 20 gives index 17; with 99 it gives -1, and the caller has to ask
// again for the default row.
int FindStatusInfoRow(int32_t format, int32_t statusNo) {
    for (int i = 0; i < StatusInfoRowCount(); ++i) {
        const int32_t* row = kStatusInfoTable[i];
        if (row[kColFormat] == format && row[kColRealStatusNo] == statusNo) return i;
    }
    return -1;
}

int StatusInfoRowCount() {
    return static_cast<int>(std::size(kStatusInfoTable));
}

const int32_t* StatusInfoRow(int index) {
    if (index < 0 || index >= StatusInfoRowCount()) return nullptr;
    return kStatusInfoTable[index];
}

const int32_t* FindPictureRow(int32_t type) {
    for (const auto& row : kPictureTable) {
        // Type 0 ends the table, so asking for type 0 gives null as well.
        if (row[0] == 0) break;
        if (row[0] == type) return row;
    }
    return nullptr;
}

// Reads records of a type byte, a size byte and that many data bytes after the three-letter
// header, whose case does not matter. After the header, the bytes FE 02 34 12 give 0x1234, or
// 4660. Records of other types are skipped, except 0xFF, which refuses the reply. When several
// 0xFE records occur, the last one counts.
HbmResult WalkHbmReply(const uint8_t* buffer, int length, int32_t* statusNo) {
    constexpr int kHeaderSize = 3;
    if (buffer == nullptr || length < kHeaderSize) return HbmResult::kRefused;
    for (int i = 0; i < kHeaderSize; ++i) {
        if (std::tolower(buffer[i]) != "hbm"[i]) return HbmResult::kRefused;
    }
    // The caller's number changes only when the whole reply is accepted.
    bool found = false;
    int32_t value = 0;
    int pos = kHeaderSize;
    // A single byte left at the end cannot hold a type and a size, and it is ignored.
    while (length - pos >= 2) {
        const uint8_t type = buffer[pos];
        const int size = buffer[pos + 1];
        pos += 2;
        // A record cut short is a damaged reply, not a status.
        if (size > length - pos) return HbmResult::kRefused;
        if (type == 0xFF) return HbmResult::kRefused;
        if (type == 0xFE) {
            uint32_t bytes = 0;
            // The lowest byte comes first, and bytes after the fourth are ignored. Widening to
            // uint32_t before the shift keeps the top byte out of a signed overflow.
            for (int i = 0; i < size && i < 4; ++i) bytes |= uint32_t{buffer[pos + i]} << (8 * i);
            value = static_cast<int32_t>(bytes);
            found = true;
        }
        pos += size;
    }
    if (!found) return HbmResult::kNoStatus;
    *statusNo = value;
    return HbmResult::kStatus;
}

// The same message IDs have cases in IsInkSubMessageSlot; an ID added to one of the two belongs in
// the other as well.
bool HasInkSubMessage(int32_t messageID) {
    switch (messageID) {
        case 3024:
        case 3026:
        case 3029:
        case 3032:
        case 3051:
        case 3052:
        case 3103:
            return true;
        default:
            return false;
    }
}

bool IsInkSubMessageSlot(int32_t messageID, uint32_t conditionBits, uint32_t warningBits,
                         int slot) {
    // Besides naming a real slot, this keeps the shift counts below from going negative.
    if (slot < 0 || slot >= kStatusInkSlots) return false;
    const uint32_t condition = (conditionBits >> (4 * slot)) & 0xF;
    const uint32_t warning = (warningBits >> (4 * slot)) & 0xF;
    const bool cartridgeIssue = (condition & 0x8) != 0;
    switch (messageID) {
        case 3024:
            return (condition & 0x1) != 0;
        // Accepts each condition except 0x1, which belongs to message 3024.
        case 3026:
            return (condition & 0xE) != 0;
        case 3029:
        case 3032:
            // Both messages list slots with either condition. For condition bits 0x240, slots 1
            // and 2 qualify and slot 0 does not, whichever of the two is shown.
            return (condition & 0x6) != 0;
        case 3051:
            // A slot with a cartridge issue is left out of both warning messages, even when its
            // warning bit is set.
            return (warning & 0x1) != 0 && !cartridgeIssue;
        case 3052:
            return (warning & 0x2) != 0 && !cartridgeIssue;
        case 3103:
            return cartridgeIssue;
        default:
            return false;
    }
}
