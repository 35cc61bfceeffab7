/*
 * Answers lookups on constant tables by linear search. InkSlotSet picks a set, and the FindInkSlot
 * overloads walk it until the end row, whose slot is -1; a row they return points into static
 * storage and must not be freed. The rank functions and FindInkOrderRow search their own tables in
 * the same way, and SplitTypeLines works on text alone. Nothing here changes state, so calls can
 * come in any order.
 */
#include "status/ink_catalogue.h"

namespace {

// Sets A, B and C agree in slot, code, colour and colour number and differ only in the name
// number. A change to a slot has to be made in all three.
constexpr InkSlotRow kSetA[] = {
    {0, 3, 1, 2, 4150}, {1, 5, 3, 4, 4151}, {2, 4, 2, 3, 4152},
    {3, 1, 0, 0, 4153}, {-1, 0, 0, 0, 0},
};
constexpr InkSlotRow kSetB[] = {
    {0, 3, 1, 2, 30665}, {1, 5, 3, 4, 30666}, {2, 4, 2, 3, 30667},
    {3, 1, 0, 0, 30668}, {-1, 0, 0, 0, 0},
};
constexpr InkSlotRow kSetC[] = {
    {0, 3, 1, 2, 31400}, {1, 5, 3, 4, 31401}, {2, 4, 2, 3, 31402},
    {3, 1, 0, 0, 31403}, {-1, 0, 0, 0, 0},
};
constexpr InkSlotRow kSetEmpty[] = {{-1, 0, 0, 0, 31398}};

// The position is the colour number: the rows of slot 1 carry number 4, which gives L"YE".
// Inserting a key in the middle would shift the later ones.
constexpr const wchar_t* kInkInfoKeys[] = {
    L"BK", L"CL", L"CY", L"MA", L"YE", L"LC",  L"LM", L"DY",
    L"PK", L"LK", L"MK", L"RD", L"BL", L"LLK", L"CB", L"OR",
};

struct ColorRankRow {
    int nSlot;
    uint16_t wCartridgeCode;
    int nRank;
};
// Ranks start at 1 because the lookups return 0 for "not found".
constexpr ColorRankRow kColorRanks[] = {{0, 3, 2}, {1, 5, 4}, {2, 4, 3}, {3, 1, 1}};

// Each slot has two rows, and a search returns the first, with variant 0.
constexpr InkOrderRow kInkOrderTable[] = {
    {3, 1, 31403, 0}, {3, 1, 31403, 1}, {0, 3, 31400, 0}, {0, 3, 31400, 1}, {2, 4, 31402, 0},
    {2, 4, 31402, 1}, {1, 5, 31401, 0}, {1, 5, 31401, 1}, {-1, 0, 0, 0},
};

}  // namespace

const InkSlotRow* InkSlotSet(InkNameSet set) {
    switch (set) {
        case InkNameSet::kA:
            return kSetA;
        case InkNameSet::kB:
            return kSetB;
        case InkNameSet::kC:
            return kSetC;
        case InkNameSet::kEmpty:
            break;
    }
    // Reached for the empty set and for values outside the enum, so callers can walk the result
    // without a null check.
    return kSetEmpty;
}

const InkSlotRow* FindInkSlot(InkNameSet set, int slot, uint16_t cartridgeCode) {
    for (const InkSlotRow* row = InkSlotSet(set); row->nSlot != -1; ++row) {
        if (row->nSlot == slot && row->wCartridgeCode == cartridgeCode) return row;
    }
    return nullptr;
}

const InkSlotRow* FindInkSlot(InkNameSet set, int slot) {
    for (const InkSlotRow* row = InkSlotSet(set); row->nSlot != -1; ++row) {
        if (row->nSlot == slot) return row;
    }
    return nullptr;
}

const wchar_t* InkInfoKey(int colorNumber) {
    constexpr int kCount = static_cast<int>(sizeof(kInkInfoKeys) / sizeof(kInkInfoKeys[0]));
    return colorNumber >= 0 && colorNumber < kCount ? kInkInfoKeys[colorNumber] : nullptr;
}

int GetColorRankByCode(uint16_t cartridgeCode) {
    for (const ColorRankRow& row : kColorRanks) {
        if (row.wCartridgeCode == cartridgeCode) return row.nRank;
    }
    return 0;
}

int GetColorRankBySlot(int slot) {
    for (const ColorRankRow& row : kColorRanks) {
        if (row.nSlot == slot) return row.nRank;
    }
    return 0;
}

const InkOrderRow* FindInkOrderRow(int slot, uint16_t cartridgeCode) {
    for (const InkOrderRow* row = kInkOrderTable; row->nSlot != -1; ++row) {
        if (row->nSlot == slot && row->wCartridgeCode == cartridgeCode) return row;
    }
    return nullptr;
}

// "A/B" becomes A, CR LF, B; a "/" at either end still gives its line break.
std::wstring SplitTypeLines(const std::wstring& type) {
    std::wstring lines;
    for (wchar_t c : type) {
        if (c == L'/') {
            lines += L"\r\n";
        } else {
            lines += c;
        }
    }
    return lines;
}
