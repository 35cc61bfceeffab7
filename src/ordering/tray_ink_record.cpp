/*
 * Turns the tray side's fixed-size record into the ink list for the ordering command, adding a
 * catalogue number and a state code to each ink.
 */
#include "ordering/tray_ink_record.h"

#include "status/ink_catalogue.h"

namespace {
constexpr size_t kCommandInks = 4;
}  // namespace

uint8_t TrayInkState(uint8_t level, bool low) {
    switch (level) {
        case 0:
            return 2;
        case 0xFF:
            return 3;
        case 0xFE:
            return 4;
        case 0xFD:
            return 5;
        default:
            // The low flag counts only for an ordinary level: 0 with the flag set is still 2.
            return low ? 1 : 0;
    }
}

std::vector<OrderInk> OrderInksOfRecord(const TrayInkRecord& record) {
    std::vector<OrderInk> inks;
    for (const TrayInkEntry& entry : record.Ink) {
        // Codes 5, 6, 0, 7 give two inks.
        if (entry.wInkCode == 0 || inks.size() == kCommandInks) break;
        OrderInk ink;
        ink.byLevel = entry.byLevel;
        ink.wColorCode = entry.wInkCode;
        ink.nInkNumber = GetColorRankByCode(entry.wInkCode);
        ink.byState = TrayInkState(entry.byLevel, entry.byLow != 0);
        inks.push_back(ink);
    }
    return inks;
}
