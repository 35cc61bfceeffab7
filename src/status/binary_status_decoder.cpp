// The tagged form: "@BDC ST2" CR LF, the data length L (little-endian) at offset 10, then
// records [tag][n][n bytes] from offset 12 up to 12 + L.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/trace_scope.h"
#include "status/status_decoder.h"

namespace status_decoder {

namespace {

enum : uint8_t {
    kTagState = 0x01,
    kTagError = 0x02,
    kTagWarning = 0x04,
    kTagRcCode = 0x0E,
    kTagInk = 0x0F,
    kTagCancel = 0x13,
    kTagExtended = 0x19,
    kTagExtra = 0x1F,
    kTagLogoResult = 0x24,
};

// The cartridge codes a printer may report, and the colour byte that stands for each of them
// when the code is another one.
constexpr uint8_t kCartridgeCodes[] = {3, 5, 4, 1};
// Runs parallel to kCartridgeCodes: the position of a colour here is the position of its code
// there, so both lists must keep the same order and length.
constexpr uint8_t kCartridgeColours[] = {1, 3, 2, 0};

// One tag record's bytes, already checked to lie inside the reply's data.
struct TagBody {
    // Points into the caller's reply buffer and owns nothing, so a TagBody must not outlive the
    // decoding call.
    const uint8_t* pData;
    std::size_t nSize;
};

int IndexOf(const uint8_t (&list)[4], uint8_t value) {
    for (int i = 0; i < 4; ++i) {
        if (list[i] == value) return i;
    }
    return -1;
}

// Appends the codes; while the placeholder is still first, it makes way for them.
void AppendCodes(std::vector<uint8_t>& list, bool& placeholderGone, const TagBody& body) {
    // With placeholder P in the list, a body of 4, 5 gives P, 4, 5 and then 4, 5. An empty body
    // leaves the size at 1, so the placeholder stays. The flag belongs to the caller and lasts for
    // the whole reply, so a second record of the same tag only appends and loses no real code.
    list.insert(list.end(), body.pData, body.pData + body.nSize);
    if (!placeholderGone && list.size() > 1) {
        list.erase(list.begin());
        placeholderGone = true;
    }
}

// Bytes 01 02 give 0x0102 = 258, and an empty body gives 0. The sum is unsigned so that the shifts
// cannot overflow a signed value; in a body longer than four bytes only the last four remain.
int32_t BigEndian(const TagBody& body) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < body.nSize; ++i) value = value << 8 | body.pData[i];
    return static_cast<int32_t>(value);
}

// The four letters all have character values above 100 (the lowest is 'i' with 105), so they
// cannot collide with a level from 0 to 100. They have to be matched before the default branch
// cuts larger values down to 100.
uint8_t InkLevel(uint8_t raw) {
    switch (raw) {
        case 'n':
            return PrinterStatusData::kInkNotAvailable;
        case 'r':
        case 'w':
            return PrinterStatusData::kInkReplace;
        case 'i':
            return PrinterStatusData::kInkCartridgeIssue;
        default:
            return raw > 100 ? 100 : raw;
    }
}

// Entries [cartridge code][colour][level][extra when the entry size is 4].
bool ReadInkEntries(const TagBody& body, PrinterStatusData& record, TraceScope& trace) {
    // An empty record counts as valid and adds nothing; the check also protects the read of the
    // first byte.
    if (body.nSize == 0) return true;
    const std::size_t entrySize = body.pData[0];
    if (entrySize != 3 && entrySize != 4) return false;
    // The first byte is the entry size and is not part of an entry. A body of 14 bytes with entry
    // size 4 gives 13 / 4 = 3 entries, and the one byte left over is ignored.
    const std::size_t entries = (body.nSize - 1) / entrySize;
    for (std::size_t k = 0; k < entries; ++k) {
        // The slot comes from the record's running count, not from k, so a second ink record in
        // the same reply continues after the first. An entry beyond the last slot refuses the
        // whole reply.
        const std::size_t slot = record.InkLevelCount;
        if (slot >= PrinterStatusData::kInkSlots) return false;
        const uint8_t* entry = body.pData + 1 + k * entrySize;
        const uint8_t code = entry[0];
        const uint8_t colour = entry[1];
        trace.Write(L"iInkCount = %d, index = %d, ink code = %02X\n", static_cast<int>(entries),
                    static_cast<int>(k), static_cast<unsigned>(code));
        int m1Idx = IndexOf(kCartridgeCodes, code);
        if (m1Idx >= 0) {
            trace.Write(L"m1Idx = %d\n", m1Idx);
            record.InkCode[slot] = code;
        } else {
            trace.Write(L"iInkCount = %d, index = %d, ink color = %02X\n",
                        static_cast<int>(entries), static_cast<int>(k),
                        static_cast<unsigned>(colour));
            // The code is not a known one, so the colour picks it: colour 2 is at index 2, which
            // gives code 4. A colour that is not in the list either refuses the reply.
            int m2Idx = IndexOf(kCartridgeColours, colour);
            trace.Write(L"m2Idx = %d\n", m2Idx);
            if (m2Idx < 0) return false;
            record.InkCode[slot] = kCartridgeCodes[m2Idx];
        }
        // InkCode has two halves: the cartridge codes first and, kInkSlots further on, the colour
        // bytes as reported.
        record.InkCode[PrinterStatusData::kInkSlots + slot] = colour;
        record.InkLevelCount++;
        record.InkCodeCount++;
        record.Ink[slot] = InkLevel(entry[2]);
        trace.Write(L"ink remain = %d(%02Xh)\n", static_cast<int>(record.Ink[slot]),
                    static_cast<unsigned>(record.Ink[slot]));
        if (entrySize == 4) record.InkExtra[slot] = entry[3];
    }
    return true;
}

// [kind][value, 4 bytes little-endian][data]; kinds above 3 are not ours.
void ReadExtended(const TagBody& body, PrinterStatusData& record) {
    // Five bytes are the kind and the value. A shorter body is skipped without refusing the reply,
    // and the check keeps nSize - 5 below from wrapping around.
    if (body.nSize < 5 || body.pData[0] > 3) return;
    const uint8_t* v = body.pData + 1;
    // The top byte is widened to unsigned before the shift, because a promoted int shifted by 24
    // could run into the sign bit.
    record.Tag19Value = static_cast<int32_t>(static_cast<uint32_t>(v[0]) | v[1] << 8 | v[2] << 16 |
                                             static_cast<uint32_t>(v[3]) << 24);
    // Data beyond the field's fixed size is cut off; with exactly five bytes nothing is copied.
    const std::size_t count = std::min(body.nSize - 5, record.Tag19Data.size());
    std::memcpy(record.Tag19Data.data(), body.pData + 5, count);
}

}  // namespace

namespace {

int DecodeBinary(PrinterStatusData* record, const uint8_t* buffer, int length) {
    TraceScope trace(L"CStatusInfo::ConvertBinaryStatus");
    if (record == nullptr) return 0;
    // The loop below appends to lists and counts up from what the record holds, so a reused record
    // has to be reset first.
    record->Init();
    if (buffer == nullptr || length <= 0) return 0;
    trace.Write(L"iBuffSize = %d\n", length);
    trace.Dump(buffer, length, L"Binary Status Reply:");
    // The length field at offsets 10 and 11 can be read only once this has passed.
    if (length < kBinaryDataOffset) return 0;

    // Bytes 2C 01 give 0x012C = 300, so the records end at offset 312. Bytes that arrived after
    // that are not read.
    const std::size_t dataLength = buffer[10] | buffer[11] << 8;
    const std::size_t end = kBinaryDataOffset + dataLength;
    // The length field must describe data that actually arrived.
    if (dataLength == 0 || end > static_cast<std::size_t>(length)) return 0;

    bool statusPlaceholderGone = false;
    bool errorPlaceholderGone = false;
    int stateRecords = 0;
    std::size_t pos = kBinaryDataOffset;
    while (pos < end) {
        // A record needs its tag and size bytes. This check also keeps end - pos - 2 below from
        // wrapping: with 5 bytes left, a body may have at most 3.
        if (end - pos < 2) return 0;
        const uint8_t tag = buffer[pos];
        const std::size_t size = buffer[pos + 1];
        if (size > end - pos - 2) return 0;
        const TagBody body{buffer + pos + 2, size};
        // Moves on before the switch, so each tag, handled or not, is stepped over by its full
        // size.
        pos += 2 + size;

        switch (tag) {
            case kTagState:
                AppendCodes(record->Status, statusPlaceholderGone, body);
                ++stateRecords;
                break;
            case kTagError:
                AppendCodes(record->Error, errorPlaceholderGone, body);
                break;
            case kTagWarning:
                record->WarningCount = static_cast<uint8_t>(size);
                record->Warning.insert(record->Warning.end(), body.pData, body.pData + size);
                break;
            case kTagInk:
                if (!ReadInkEntries(body, *record, trace)) return 0;
                break;
            case kTagCancel:
                if (size > 0 && body.pData[0] == 0x81) record->Cancel = 1;
                break;
            case kTagExtended:
                ReadExtended(body, *record);
                break;
            case kTagRcCode:
                record->RcCode = BigEndian(body);
                break;
            case kTagLogoResult:
                record->LogoResult = BigEndian(body);
                break;
            case kTagExtra:
                // Keeps the size the record announced, even when the copy below is cut to the
                // field. Readers must therefore bound this count before they use it as a length.
                record->Tag1FCount = static_cast<int32_t>(size);
                std::memcpy(record->Tag1FData.data(), body.pData,
                            std::min(size, record->Tag1FData.size()));
                break;
            default:
                break;  // 0x06 and tags of other models
        }
    }
    // A well-formed reply without a state record is refused too. Records are counted, not codes,
    // so an empty state record is enough.
    return stateRecords > 0 ? 1 : 0;
}

}  // namespace

// The public entry. Resetting here, in one place, lets DecodeBinary return 0 from the middle of a
// reply without cleaning up at each exit.
int ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    const int result = DecodeBinary(record, buffer, length);
    // A refused reply leaves nothing half-decoded behind.
    if (result == 0 && record != nullptr) record->Init();
    return result;
}

}  // namespace status_decoder
