// Colour bytes of the status replies as the colour code bits and colour-name strings that the
// ink queries hand to other programs. Plain C++: no platform header.
#pragma once

#include <cstdint>
#include <string>

struct InkColorCodeRow {
    uint8_t byColor;
    uint32_t dwBit;  // 0: the colour has no bit
    uint32_t uiNameID;
};

// The rows in table order; nColorCodeRows of them.
extern const InkColorCodeRow kInkColorCodes[];
extern const int nColorCodeRows;

// The colour code bit of a colour byte; 0 for bytes outside the table.
uint32_t ColorCodeBit(uint8_t colorByte);

// The names of every row whose bit is in the colour code, in table order, joined by "/".
// loadName gives the string of a name ID (empty when missing). Empty when no row matched.
template <typename LoadName>
std::wstring JoinColorNames(uint32_t colorCode, LoadName loadName) {
    std::wstring names;
    uint32_t used = 0;
    for (int i = 0; i < nColorCodeRows; ++i) {
        const InkColorCodeRow& row = kInkColorCodes[i];
        if (row.dwBit == 0 || (colorCode & row.dwBit) == 0 || (used & row.dwBit) != 0) continue;
        used |= row.dwBit;
        const std::wstring name = loadName(row.uiNameID);
        if (name.empty()) continue;
        if (!names.empty()) names += L'/';
        names += name;
    }
    return names;
}
