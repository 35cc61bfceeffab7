// Cartridge chip replies ("II:" chip data, "IR:" remaining counts) and the driver data's
// encoded cartridge entries. Replies are bytes from a device: every read is checked against
// the received length, and a field that cannot be read keeps its unknown value. Plain C++ (no
// platform header) so that it builds natively for fuzzing.
#pragma once

#include <cstdint>
#include <string>

// One cartridge chip's data; every field starts at its unknown value.
struct CsicCartridgeInfo {
    uint8_t byFormatVersion = 0xFF;
    uint16_t wReserved = 0xFFFF;
    uint8_t byYear = 0xFF;
    uint8_t byMonth = 0xFF;
    uint16_t wChipCode1 = 0xFFFF;
    uint16_t wChipCode2 = 0xFFFF;
    uint8_t byInkKind1 = 0xFF;
    uint8_t byInkKind2 = 0xFF;
    uint8_t byReserved[2] = {0xFF, 0xFF};
    std::wstring strLogo;

    void Reset() { *this = CsicCartridgeInfo(); }
    bool operator==(const CsicCartridgeInfo&) const = default;
};

inline constexpr int kCsicSlots = 4;
// Most characters of a decoded driver-data value (the 260-character buffer and its end).
inline constexpr size_t kCsicTextMax = 259;

// Parses one chip reply into records[index] (index 0 to 3), which is reset first. 1 when the
// reply is well formed up to its terminator (0x0C or 0xFF), else -1 (the record then keeps
// what was read before the fault). A null reply or records, a length <= 0, an index outside
// 0 to 3 or a reply without the "@BDC PS" echo: -1 and the record is not touched.
int AnalyzeInfomationData(const uint8_t* reply, int length, CsicCartridgeInfo* records, int index);

// Remaining-count reply: -1 malformed, 0 not such a reply or not available, 1 well formed.
// Both counts are -1 unless filled.
int AnalyzeRemainData(const uint8_t* reply, int length, int* blackCount, int* colorCount);

// Pairs of hex digits, each one character; code 0x40 becomes `atText`. An odd number of
// digits or a non-hex digit gives an empty text; a zero code ends the text. At most 259
// characters.
std::wstring DecodeHexText(const wchar_t* text, int length, std::wstring_view atText);

// One decoded [CSIC] entry: "chip code 1,chip code 2,cartridge name" (decimal codes).
struct CsicDatEntry {
    uint16_t wChipCode1 = 0;
    uint16_t wChipCode2 = 0;
    std::wstring strName;
    std::wstring strCode1;  // the fields as written, for the trace
    std::wstring strCode2;
    bool bDecoded = false;  // false: the value did not decode and matches no cartridge
};
CsicDatEntry SplitCsicEntry(const std::wstring& decoded);
// True when the entry names the cartridge whose chip the record holds.
bool MatchesCartridge(const CsicDatEntry& entry, const CsicCartridgeInfo& record);
