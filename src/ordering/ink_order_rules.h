// Decisions of ink ordering that depend on values only: border lines, when an offer is due and
// at which level, and the command texts handed to the ordering and ink monitor programs. Plain
// C++ so that the table tests and the fuzzers reach them without the platform.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Four border lines in percent, the first the highest.
using BorderLines = std::array<uint32_t, 4>;
inline constexpr BorderLines kDefaultBorderLines = {20, 10, 5, 0};

// "BorderLine" text: four decimal numbers separated by commas; a missing or non-numeric one
// counts as 0.
BorderLines ParseBorderLines(std::wstring_view text);

// The border matching the lowest level after an ink replacement.
uint32_t BorderForLevel(const BorderLines& borders, uint32_t lowest);

// The notify level of an offer at the lowest level: the smallest border above it, the fourth
// when the level equals it; 0 when none is above.
uint32_t NotifyLevelFor(const BorderLines& borders, uint32_t lowest);

// "AUTO20", "AUTO10", "AUTO05" or "AUTO00" by the position of the notify level among the borders
// (a later match wins); empty when it is none of them.
std::wstring NotifyCode(const BorderLines& borders, uint32_t notifyLevel);

// Levels above this are the status codes "CI", "RE" and "NA", not percentages.
inline constexpr uint8_t kMaxInkPercent = 100;

// What one run of the decision knows: the status's inks and the remembered values.
struct InkOrderFacts {
    bool bOfferEnabled = false;     // the offer-enabled test passed
    bool bOrderingEnabled = false;  // an ink tank type is installed
    std::vector<uint8_t> levels;    // levels of the status's inks, in slot order
    std::array<uint32_t, 4> lastLevels = {100, 100, 100, 100};  // "InkOrderLast_n"
    BorderLines borders = kDefaultBorderLines;
    std::array<std::optional<uint32_t>, 4> orderLevels;  // "InkOrderLevel_n", missing = none
    bool bAlreadyPurchased = false;
    bool bOrderDisabled = false;
    bool bProgramRunning = false;
};

struct InkOrderDecision {
    bool bRun = false;         // the offer test ran (offers enabled, percent levels known)
    bool bReplaced = false;    // an ink rose above its remembered level
    uint32_t dwNewBorder = 0;  // written to every "InkOrderLevel_n" on replacement
    uint32_t dwLowest = 0;
    uint32_t dwCurrentBorder = 0;
    bool bDue = false;    // an offer is due before the suppressions
    bool bOffer = false;  // the ordering program is to be started
    uint32_t dwNotifyLevel = 0;
    // "InkOrderLast_n" to write (slot n - 1); none for an ink without a percent level.
    std::array<std::optional<uint32_t>, 4> newLastLevels;
};

InkOrderDecision DecideInkOrder(const InkOrderFacts& facts);

// One ink as the command texts need it.
struct OrderInk {
    uint8_t byLevel = 0;
    uint16_t wColorCode = 0;  // cartridge code of the slot
    int nInkNumber = 0;       // ink catalogue number of the code, 0 when not listed
    uint8_t byState = 0;      // cartridge state code (smart kind)
    std::wstring strName;     // first cartridge text (smart kind)
    std::wstring strText;     // second cartridge text (smart kind)
};

struct OrderCommand {
    bool bSmart = false;
    std::wstring strNotifyCode;
    std::wstring strPrinter, strDriver, strModel, strPort;
    std::vector<OrderInk> inks;  // at most four are written
    bool bNoInkInfo = false;     // smart kind: the state list is "ff"
};

// A value that could leave its quotes or start a new option line.
bool IsUnsafeCommandValue(std::wstring_view value);

// The ordering program's command text; nothing when a value is unsafe.
std::optional<std::wstring> BuildOrderCommandText(const OrderCommand& cmd);

struct InkMonitorCommand {
    std::wstring strPrinter, strDriver, strPort, strModel;
    std::wstring strKind;  // "L" or "E"
    int nInk = 0;
};

// The ink monitor program's command text; nothing when a value is unsafe.
std::optional<std::wstring> BuildInkMonitorCommandText(const InkMonitorCommand& cmd);

// "nn" of an ink number.
std::wstring InkNumberText(int ink);

// Printer name with backslashes as slashes, followed by the ink's two digits.
std::wstring InkMonitorMutexName(std::wstring_view printer, int ink);

// "/P " + last component of the per-user key + "/M " + file name of the ordering program;
// nothing when the program path is empty or a part exceeds 260 characters.
std::optional<std::wstring> OrderProgramMutexName(std::wstring_view userKeyPath,
                                                  std::wstring_view programPath);

// The ink monitor's memory test: false refuses the pop-up.
bool InkMonitorPopupAllowed(uint32_t isPopup, uint32_t popup, std::wstring_view kind);
