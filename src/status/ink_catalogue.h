// The fixed tables of the four ink slots every supported printer reports: cartridge codes,
// colour bytes, "InkInfo" keys, name string numbers per purpose, colour ranks and the ordering
// table. Plain C++ so that the lookups build natively.
#pragma once

#include <cstdint>
#include <string>

struct InkSlotRow {
    int nSlot;  // -1 ends a set
    uint16_t wCartridgeCode;
    uint8_t byColor;
    int nColorNumber;  // key of the "InkInfo" section, see InkInfoKey
    uint32_t uiNameID;
};

// Which names a set gives: A in status messages, B in the cartridge dialogs, C in ordering and
// the vertical type text. The empty set holds only its end row.
enum class InkNameSet { kA, kB, kC, kEmpty };

const InkSlotRow* InkSlotSet(InkNameSet set);
// The row of the set with that slot and cartridge code; null when the pair is not in the set.
const InkSlotRow* FindInkSlot(InkNameSet set, int slot, uint16_t cartridgeCode);
// The row of the set with that slot, whatever its code; null when none.
const InkSlotRow* FindInkSlot(InkNameSet set, int slot);

// Key of the "InkInfo" section for a colour number; null when the number has none.
const wchar_t* InkInfoKey(int colorNumber);

// 0 for codes and slots outside the table.
int GetColorRankByCode(uint16_t cartridgeCode);
int GetColorRankBySlot(int slot);

struct InkOrderRow {
    int nSlot;  // -1 ends the table
    uint16_t wCartridgeCode;
    uint32_t uiNameID;
    int nVariant;  // the rows of one slot differ only here; lookups ignore it
};
// Null when the slot and code are not in the ordering table.
const InkOrderRow* FindInkOrderRow(int slot, uint16_t cartridgeCode);

// Every "/" becomes a line break (CR LF).
std::wstring SplitTypeLines(const std::wstring& type);
