// The ink record the tray side hands to its ordering pop-ups: 32 bytes, eight entries of four
// bytes in slot order, the list ending at the first entry whose cartridge code is 0. Plain C++
// so that the layout and its reading build without the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ordering/ink_order_rules.h"

#pragma pack(push, 1)

struct TrayInkEntry {
    uint8_t byLevel;    // percent 0 to 100, or 0xFD "CI", 0xFE "RE", 0xFF "NA" as in a reply
    uint8_t byLow;      // 1 when the printer warns that this ink is low
    uint16_t wInkCode;  // cartridge code of the slot as the printer reports it; 0 ends the list
};

struct TrayInkRecord {
    TrayInkEntry Ink[8];
};

#pragma pack(pop)

static_assert(sizeof(TrayInkEntry) == 4 && offsetof(TrayInkEntry, wInkCode) == 2,
              "tray ink entry layout");
static_assert(sizeof(TrayInkRecord) == 32, "tray ink record layout");

// The record's inks as the ordering program's command takes them: at most the first four, with
// the ink catalogue's number of each code and the cartridge state code (2 empty, 3 "NA", 4 "RE",
// 5 "CI", else 1 low or 0).
std::vector<OrderInk> OrderInksOfRecord(const TrayInkRecord& record);

// The state code of one ink, the same one a decoded status gives.
uint8_t TrayInkState(uint8_t level, bool low);
