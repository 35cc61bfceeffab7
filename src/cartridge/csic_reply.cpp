/*
 * Parses chip replies and remaining-count replies, decodes hex-coded driver-data text, and
 * compares a driver-data entry with a parsed chip. Both reply parsers demand the kEcho prefix and
 * then check the length before reading further. SplitCsicEntry takes text of the kind
 * DecodeHexText returns, and MatchesCartridge compares its two codes with a record that
 * AnalyzeInfomationData filled. Nothing is kept between calls.
 */
#include "cartridge/csic_reply.h"

#include <cstring>
#include <cwchar>

#include "config/trace_scope.h"

namespace {
// Nine bytes without a terminating zero, which is why both parsers look for their reply type at
// offset 9.
constexpr uint8_t kEcho[] = {'@', 'B', 'D', 'C', ' ', 'P', 'S', '\r', '\n'};
constexpr int kEchoSize = sizeof(kEcho);

int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits at p as one byte; -1 when either is not a hex digit.
int HexPair(const uint8_t* p) {
    const int high = HexDigit(p[0]);
    const int low = HexDigit(p[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

uint8_t Fold(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

// Folds only the reply's side, so key must be in upper case. The caller makes sure that n bytes
// are there.
bool MatchNoCase(const uint8_t* p, const char* key, int n) {
    for (int i = 0; i < n; ++i) {
        if (Fold(p[i]) != static_cast<uint8_t>(key[i])) return false;
    }
    return true;
}

bool IsEnd(uint8_t c) {
    return c == 0x0C || c == 0xFF;
}

enum class Item { kYear, kMonth, kCode1, kCode2, kKind1, kKind2, kLogo };
struct ItemKey {
    const char* pszKey;
    Item item;
    int nDigits;  // 0: text up to the next ";"
};
// Each key is four characters long, the length the parser compares and skips. The digit counts
// must agree with StoreValue, which reads four digits for the two codes and two for the other
// numbers.
constexpr ItemKey kItems[] = {
    {"PDY:", Item::kYear, 2},  {"PDM:", Item::kMonth, 2}, {"IC1:", Item::kCode1, 4},
    {"IC2:", Item::kCode2, 4}, {"IK1:", Item::kKind1, 2}, {"IK2:", Item::kKind2, 2},
    {"LOG:", Item::kLogo, 0},
};

// Stores a parsed value; a value whose digits are not hex leaves the field unknown.
void StoreValue(CsicCartridgeInfo* r, Item item, const uint8_t* value) {
    const int first = HexPair(value);
    if (first < 0) return;
    if (item == Item::kCode1 || item == Item::kCode2) {
        const int second = HexPair(value + 2);
        if (second < 0) return;
        // The high pair comes first: "12AB" gives 0x12 * 256 + 0xAB = 0x12AB.
        const auto code = static_cast<uint16_t>(first * 256 + second);
        (item == Item::kCode1 ? r->wChipCode1 : r->wChipCode2) = code;
        return;
    }
    const auto byte = static_cast<uint8_t>(first);
    switch (item) {
        case Item::kYear:
            r->byYear = byte;
            break;
        case Item::kMonth:
            r->byMonth = byte;
            break;
        case Item::kKind1:
            r->byInkKind1 = byte;
            break;
        case Item::kKind2:
            r->byInkKind2 = byte;
            break;
        default:
            break;
    }
}

// Reads four hex digits (high pair first); -1 when any is not a hex digit.
int HexWord(const uint8_t* p) {
    const int high = HexPair(p);
    const int low = HexPair(p + 2);
    return high < 0 || low < 0 ? -1 : high * 256 + low;
}
}  // namespace

int AnalyzeInfomationData(const uint8_t* reply, int length, CsicCartridgeInfo* records, int index) {
    TraceScope trace(L"CInkInfoDlg::AnalyzeInfomationData");
    if (reply == nullptr || length <= 0 || records == nullptr || index < 0 || index >= kCsicSlots)
        return -1;
    if (length < kEchoSize || std::memcmp(reply, kEcho, kEchoSize) != 0) return -1;
    CsicCartridgeInfo& r = records[index];
    r.Reset();

    if (length < 12) {
        trace.Write(L"error 1\n");
        return -1;
    }
    if (!MatchNoCase(reply + 9, "II:", 3)) {
        trace.Write(L"error 6\n");
        return -1;
    }
    if (length < 14) {
        trace.Write(L"error 2\n");
        return -1;
    }
    const int version = HexPair(reply + 12);
    // A version that is not hex leaves 0xFF in the record and does not stop the parse.
    if (version >= 0) r.byFormatVersion = static_cast<uint8_t>(version);
    if (length < 15) {
        trace.Write(L"error 3\n");
        return -1;
    }
    if (reply[14] != ';') {
        trace.Write(L"error 4\n");
        return -1;
    }

    // Starts on the ";" behind the version. Where no key matches, p moves on by one byte, so
    // unknown items are stepped over. With "II:01;PDY:10;" and 0x0C after the echo, the key is
    // found at 15, its value at 19, and p lands on the terminator at 22.
    int p = 14;
    for (;;) {
        const ItemKey* found = nullptr;
        if (length - p >= 4) {
            for (const ItemKey& key : kItems) {
                if (MatchNoCase(reply + p, key.pszKey, 4)) {
                    found = &key;
                    break;
                }
            }
        }
        if (found == nullptr) {
            ++p;
        } else if (found->item == Item::kLogo) {
            int q = p + 4;
            while (q < length && reply[q] != ';') ++q;
            if (q >= length) return -1;
            // Each byte becomes one character. A repeated "LOG:" item appends to the text, whereas
            // a repeated number replaces the earlier one.
            for (int i = p + 4; i < q; ++i) r.strLogo.push_back(static_cast<wchar_t>(reply[i]));
            p = q + 1;
        } else {
            const int value = p + 4;
            // The value and the ";" behind it must both lie inside the reply.
            if (length - value <= found->nDigits || reply[value + found->nDigits] != ';') return -1;
            StoreValue(&r, found->item, reply + value);
            p = value + found->nDigits + 1;
        }
        if (p >= length) return -1;
        // Tested only after a step, so a terminator byte inside a logo text is taken as text.
        if (IsEnd(reply[p])) return 1;
    }
}

// The counts are four hex digits each at offsets 12 and 16, closed by ";" at 20: "IR:00640032;"
// gives 100 and 50. They are set to -1 first, so the early returns leave them unknown.
int AnalyzeRemainData(const uint8_t* reply, int length, int* blackCount, int* colorCount) {
    if (blackCount != nullptr) *blackCount = -1;
    if (colorCount != nullptr) *colorCount = -1;
    if (reply == nullptr || length < kEchoSize || std::memcmp(reply, kEcho, kEchoSize) != 0)
        return -1;
    if (length < 12) return -1;
    if (!MatchNoCase(reply + 9, "IR:", 3)) return 0;
    if (length < 20) return -1;
    for (int at : {12, 16}) {
        if (MatchNoCase(reply + at, "NAVL", 4) || MatchNoCase(reply + at, "BUSY", 4)) return 0;
    }
    // A count whose digits are not hex stays unknown.
    if (blackCount != nullptr) *blackCount = HexWord(reply + 12);
    if (colorCount != nullptr) *colorCount = HexWord(reply + 16);
    // The counts are already stored here, so a missing ";" returns -1 with counts that may be
    // filled.
    return length > 20 && reply[20] == ';' ? 1 : -1;
}

std::wstring DecodeHexText(const wchar_t* text, int length, std::wstring_view atText) {
    std::wstring out;
    if (text == nullptr || length <= 0 || length % 2 != 0) return out;
    for (int i = 0; i < length; i += 2) {
        // A character of 0x80 or above becomes 0, which is no hex digit, so the text is rejected.
        // A bare cast would turn 0x0141 into 0x41, the digit "A".
        const auto a = static_cast<uint8_t>(text[i] < 0x80 ? text[i] : 0);
        const auto b = static_cast<uint8_t>(text[i + 1] < 0x80 ? text[i + 1] : 0);
        const uint8_t pair[2] = {a, b};
        const int code = HexPair(pair);
        // A bad digit discards everything decoded so far, while the zero code below keeps it.
        if (code < 0) return std::wstring();
        if (code == 0) break;
        if (code == 0x40) {
            out.append(atText);
        } else {
            out.push_back(static_cast<wchar_t>(code));
        }
        if (out.size() >= kCsicTextMax) break;
    }
    // One atText can carry the text past the limit before the loop stops, so the excess is cut
    // here.
    if (out.size() > kCsicTextMax) out.resize(kCsicTextMax);
    return out;
}

CsicDatEntry SplitCsicEntry(const std::wstring& decoded) {
    CsicDatEntry entry;
    if (decoded.empty()) return entry;
    entry.bDecoded = true;
    std::wstring* fields[] = {&entry.strCode1, &entry.strCode2, &entry.strName};
    size_t start = 0;
    for (int f = 0; f < 3 && start <= decoded.size(); ++f) {
        // The name is the rest of the text, commas and all.
        const size_t comma = f < 2 ? decoded.find(L',', start) : std::wstring::npos;
        const size_t end = comma == std::wstring::npos ? decoded.size() : comma;
        fields[f]->assign(decoded, start, end - start);
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    // Missing or non-numeric fields give 0, and the cast keeps the low 16 bits, so 65537 becomes
    // 1.
    entry.wChipCode1 = static_cast<uint16_t>(std::wcstoul(entry.strCode1.c_str(), nullptr, 10));
    entry.wChipCode2 = static_cast<uint16_t>(std::wcstoul(entry.strCode2.c_str(), nullptr, 10));
    return entry;
}

bool MatchesCartridge(const CsicDatEntry& entry, const CsicCartridgeInfo& record) {
    // bDecoded keeps an empty entry, whose codes are 0, from matching a chip whose codes are
    // really 0.
    return entry.bDecoded && entry.wChipCode1 == record.wChipCode1 &&
           entry.wChipCode2 == record.wChipCode2;
}
