// The text form: "@BDC ST" CR LF, two length bytes, then fields such as "ST:04;" up to a
// form feed (or 0xFF).
#include <cstdint>

#include "config/trace_scope.h"
#include "status/status_decoder.h"

namespace status_decoder {

namespace {

// The limits are the sizes of the record's fixed arrays; one item more refuses the whole reply.
constexpr std::size_t kMaxInkLevels = PrinterStatusData::kInkSlots;
constexpr std::size_t kMaxInkCodes = PrinterStatusData::kInkCodes;

// Changes only A to Z and leaves other bytes alone, whatever the locale.
uint8_t LowerAscii(uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads forward through the reply; every accessor checks the remaining length first.
class AsciiCursor {
  public:
    AsciiCursor(const uint8_t* data, int size, int pos)
        : m_pData(data), m_nSize(size), m_nPos(pos) {}

    bool AtEnd() const { return m_nPos >= m_nSize; }
    int Remaining() const { return AtEnd() ? 0 : m_nSize - m_nPos; }
    uint8_t Peek() const { return m_pData[m_nPos]; }  // only after !AtEnd()
    // Skip and Peek do not check the length themselves. Callers skip only bytes already known to
    // be there: two after PeekPair, or one when the cursor is not at the end.
    void Skip(int count) { m_nPos += count; }

    // Field names compare case-insensitively; a name that does not fit is no match.
    bool TakeName(const char* name) {
        int len = 0;
        while (name[len] != '\0') ++len;
        if (Remaining() < len) return false;
        for (int i = 0; i < len; ++i) {
            if (LowerAscii(m_pData[m_nPos + i]) != LowerAscii(static_cast<uint8_t>(name[i]))) {
                return false;
            }
        }
        // The cursor moves only after a full match, so the next name can be tried from the same
        // place.
        m_nPos += len;
        return true;
    }

    bool TakeChar(char c) {
        if (AtEnd() || Peek() != static_cast<uint8_t>(c)) return false;
        ++m_nPos;
        return true;
    }

    // "5A" gives 5 << 4 | 10 = 0x5A. On failure neither the cursor nor the output changes.
    bool TakeHexPair(uint8_t* value) {
        if (Remaining() < 2) return false;
        int high = HexDigit(m_pData[m_nPos]);
        int low = HexDigit(m_pData[m_nPos + 1]);
        if (high < 0 || low < 0) return false;
        *value = static_cast<uint8_t>(high << 4 | low);
        m_nPos += 2;
        return true;
    }

    // Two characters without moving on, for the level items of "IQ:".
    bool PeekPair(uint8_t* first, uint8_t* second) {
        if (Remaining() < 2) return false;
        *first = m_pData[m_nPos];
        *second = m_pData[m_nPos + 1];
        return true;
    }

  private:
    const uint8_t* m_pData;
    int m_nSize;
    int m_nPos;
};

// "ST:" and "ER:": the first value replaces the placeholder, later ones are appended.
bool ReadCode(AsciiCursor& cursor, std::vector<uint8_t>& list, bool& seen) {
    uint8_t value = 0;
    if (!cursor.TakeHexPair(&value) || !cursor.TakeChar(';')) return false;
    // The flag belongs to the caller because the list already holds a placeholder and its size
    // cannot tell. "ST:04;" followed by "ST:02;" leaves 04 and 02.
    if (seen) {
        list.push_back(value);
    } else {
        list.assign(1, value);
        seen = true;
    }
    return true;
}

// Items are two characters each with nothing between them: "IQ:64NA32;" gives 100, not available
// and 50, with a count of 3. An empty "IQ:;" is valid and gives 0.
bool ReadInkLevels(AsciiCursor& cursor, PrinterStatusData& record) {
    std::size_t count = 0;
    while (!cursor.TakeChar(';')) {
        uint8_t a = 0;
        uint8_t b = 0;
        if (!cursor.PeekPair(&a, &b)) return false;
        uint8_t level = 0;
        // The letter codes must be upper case, unlike field names. They cannot be mistaken for
        // levels, since each contains a letter that is not a hex digit.
        if (a == 'N' && b == 'A') {
            level = PrinterStatusData::kInkNotAvailable;
            cursor.Skip(2);
        } else if ((a == 'R' || a == 'W') && b == 'E') {
            level = PrinterStatusData::kInkReplace;
            cursor.Skip(2);
        } else if (a == 'C' && b == 'I') {
            level = PrinterStatusData::kInkCartridgeIssue;
            cursor.Skip(2);
        } else {
            if (!cursor.TakeHexPair(&level)) return false;
            // Levels are percentages sent in hex, so 7F, which is 127, becomes 100.
            if (level > 100) level = 100;
        }
        // Tested before the write, so a surplus item never lands outside the array.
        if (count == kMaxInkLevels) return false;
        record.Ink[count++] = level;
    }
    record.InkLevelCount = static_cast<uint8_t>(count);
    return true;
}

bool ReadWarnings(AsciiCursor& cursor, PrinterStatusData& record) {
    std::size_t count = 0;
    while (!cursor.TakeChar(';')) {
        uint8_t code = 0;
        if (!cursor.TakeHexPair(&code)) return false;
        record.Warning.push_back(code);
        ++count;
        // The comma is optional, so "10,11;" and "1011;" read the same.
        cursor.TakeChar(',');
    }
    // The count is one byte and stops at 255, while the list keeps every code: 300 codes give a
    // count of 255.
    record.WarningCount = static_cast<uint8_t>(count > 0xFF ? 0xFF : count);
    return true;
}

bool ReadInkCodes(AsciiCursor& cursor, PrinterStatusData& record) {
    std::size_t count = 0;
    while (!cursor.TakeChar(';')) {
        uint8_t high = 0;
        uint8_t low = 0;
        // Each code is four hex digits, high byte first: "0A1B" becomes 0x0A1B.
        if (!cursor.TakeHexPair(&high) || !cursor.TakeHexPair(&low)) return false;
        if (count == kMaxInkCodes) return false;
        record.InkCode[count++] = static_cast<uint16_t>(high << 8 | low);
        cursor.TakeChar(',');
    }
    record.InkCodeCount = static_cast<uint8_t>(count);
    return true;
}

bool ReadSingle(AsciiCursor& cursor, uint8_t* value) {
    return cursor.TakeHexPair(value) && cursor.TakeChar(';');
}

}  // namespace

namespace {

// Decodes straight into the record and returns 1 only for a complete reply with a status. It may
// return 0 with fields already filled, which ConvertAsciiStatus clears.
int DecodeAscii(PrinterStatusData* record, const uint8_t* buffer, int length) {
    TraceScope trace(L"CStatusInfo::ConvertAsciiStatus");
    if (record == nullptr) return 0;
    record->Init();
    // At least one byte must follow the header, so the first pass of the loop has something to
    // read. Bounds come from the length argument; the header's content is not examined.
    if (buffer == nullptr || length <= kAsciiHeaderSize) return 0;

    AsciiCursor cursor(buffer, length, kAsciiHeaderSize);
    bool statusSeen = false;
    bool errorSeen = false;
    for (;;) {
        bool ok = true;
        if (cursor.TakeName("ST:")) {
            // A malformed known field refuses the whole reply; it is not skipped like an unknown
            // one.
            ok = ReadCode(cursor, record->Status, statusSeen);
        } else if (cursor.TakeName("ER:")) {
            ok = ReadCode(cursor, record->Error, errorSeen);
        } else if (cursor.TakeName("IQ:")) {
            ok = ReadInkLevels(cursor, *record);
        } else if (cursor.TakeName("WR:")) {
            ok = ReadWarnings(cursor, *record);
        } else if (cursor.TakeName("RC:")) {
            ok = ReadSingle(cursor, &record->ReplyCode);
        } else if (cursor.TakeName("INK:")) {
            ok = ReadInkCodes(cursor, *record);
        } else if (cursor.TakeName("CA:")) {
            uint8_t cancel = 0;
            ok = ReadSingle(cursor, &cancel);
            if (ok) {
                trace.Write(L"byCancel = %x\n", static_cast<unsigned>(cancel));
                // Only 0x81 sets the flag: "CA:81;" gives 1 and "CA:00;" gives 0.
                record->Cancel = cancel == 0x81 ? 1 : 0;
            }
        } else {
            // An unknown field is passed over byte by byte until a known name or an end byte turns
            // up.
            cursor.Skip(1);
        }
        // A reply must end with its end byte; running out of data first refuses it.
        if (!ok || cursor.AtEnd()) return 0;
        // The end byte is looked for between fields, not inside them. A reply that ends properly
        // but had no "ST:" is still refused.
        if (cursor.Peek() == 0x0C || cursor.Peek() == 0xFF) return statusSeen ? 1 : 0;
    }
}

}  // namespace

int ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    // Callers can rely on a record that is either fully decoded or back in its initial state; a
    // null record just gives 0.
    const int result = DecodeAscii(record, buffer, length);
    // A refused reply leaves nothing half-decoded behind.
    if (result == 0 && record != nullptr) record->Init();
    return result;
}

}  // namespace status_decoder
