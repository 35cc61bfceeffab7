// What the status window's buttons do, decided apart from the window: the main and sub button
// by their types, the help context of a tip, the offline cancel's passes and the ink monitor
// pop-up's memory. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PrinterStatusData;

// Button types (string numbers of the button texts).
enum DetailButtonType : int {
    kButtonClose = 1600,
    kButtonStop = 1601,
    kButtonDischargePaper = 1605,
    kButtonInkCancel = 1606,
    kButtonInkReturn = 1608,
    kButtonInkStopReset = 1612,
    kButtonOfflineCancel = 1614,
};

struct MainButtonPlan {
    bool bPaperDischarge = false;    // queue "rs"
    bool bJobCancel = false;         // queue "pj"
    bool bCancelCurrentJob = false;  // cancel the followed job through the progress meter
    bool bCloseOrHide = false;
};

// The main button of the given type in the given dialog type.
MainButtonPlan PlanMainButton(int buttonType, int dialogType);

enum class SubButtonAction { None, PaperDischarge, InkReturn, OfflineCancel };
SubButtonAction PlanSubButton(int buttonType);

// A tip's help string as a help context: decimal, or hexadecimal after "0x" (a character that
// is no hexadecimal digit makes it 0). Nothing for a negative value or an empty text.
std::optional<uint32_t> ParseHelpContext(std::wstring_view text);

// The offline cancel deletes one spooler job per pass: the first one, in spooler order, that
// the meter lists. Nothing when the spooler holds none of them.
std::optional<uint32_t> NextOfflineCancelJob(const std::vector<uint32_t>& spoolerJobs,
                                             const std::vector<uint32_t>& meterJobs);
// Passes the offline cancel makes at most: one per listed job and a last one that finds none.
inline size_t OfflineCancelPassLimit(size_t meterJobs) {
    return meterJobs + 1;
}

// The colour name of an ink's cartridge code ("C", "Y", "M", "BK"); null for another code.
const wchar_t* InkColourName(uint16_t code);

// One ink's remembered pop-up state under "IC_JP\PopupInknn".
struct InkPopupMemory {
    std::wstring strColor;
    uint32_t dwPopup = 0;
    uint32_t dwInkRemain = 100;
    uint32_t dwIsPopup = 0;
};

// Brings the memory up to the ink's colour and level; false (memory untouched) when the code
// names no colour, which ends the scan of the inks.
bool UpdateInkPopupMemory(uint16_t colourCode, uint8_t level, InkPopupMemory* memory);

struct InkMonitorCall {
    const wchar_t* pszKind;  // "E" used up, "L" low
    int nInk;
};

// The ink monitor calls a decoded status asks for: "E" for every ink used up (level 0 or
// "replace"), then "L" for each low warning 0x10 + ink, in warning order, below inkColorNum.
std::vector<InkMonitorCall> PlanInkMonitorCalls(const PrinterStatusData& data, int inkColorNum);
