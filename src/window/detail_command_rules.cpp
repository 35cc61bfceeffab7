#include "window/detail_command_rules.h"

#include <algorithm>

#include "status/printer_status_data.h"
#include "window/dialog_type.h"

MainButtonPlan PlanMainButton(int buttonType, int dialogType) {
    MainButtonPlan plan;
    const bool popup = dialogType == VRO_DLGTYPE_POPUP;
    switch (buttonType) {
        case kButtonStop:
            plan.bCancelCurrentJob = popup;
            break;
        case kButtonDischargePaper:
            plan.bPaperDischarge = true;
            break;
        case kButtonInkCancel:
        case kButtonInkStopReset:
            plan.bJobCancel = true;
            plan.bCancelCurrentJob = popup;
            break;
        case kButtonInkReturn:
        case kButtonOfflineCancel:
            break;
        default:
            plan.bCloseOrHide = true;
            break;
    }
    return plan;
}

SubButtonAction PlanSubButton(int buttonType) {
    switch (buttonType) {
        case kButtonDischargePaper:
            return SubButtonAction::PaperDischarge;
        case kButtonInkReturn:
            return SubButtonAction::InkReturn;
        case kButtonOfflineCancel:
            return SubButtonAction::OfflineCancel;
        default:
            return SubButtonAction::None;
    }
}

std::optional<uint32_t> ParseHelpContext(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    if (text.empty() || text.front() == L'-') return std::nullopt;
    if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        uint64_t value = 0;
        for (wchar_t c : text.substr(2)) {
            int digit = -1;
            if (c >= L'0' && c <= L'9') digit = c - L'0';
            if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
            if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
            if (digit < 0) return 0u;
            value = value * 16 + static_cast<uint64_t>(digit);
            // Above 31 bits the context would read as negative.
            if (value > 0x7FFFFFFFu) return std::nullopt;
        }
        return static_cast<uint32_t>(value);
    }
    if (text.front() == L'+') text.remove_prefix(1);
    uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
        if (value > 0x7FFFFFFFu) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::optional<uint32_t> NextOfflineCancelJob(const std::vector<uint32_t>& spoolerJobs,
                                             const std::vector<uint32_t>& meterJobs) {
    for (uint32_t job : spoolerJobs) {
        if (std::find(meterJobs.begin(), meterJobs.end(), job) != meterJobs.end()) return job;
    }
    return std::nullopt;
}

const wchar_t* InkColourName(uint16_t code) {
    switch (code) {
        case 3:
            return L"C";
        case 5:
            return L"Y";
        case 4:
            return L"M";
        case 1:
            return L"BK";
        default:
            return nullptr;
    }
}

bool UpdateInkPopupMemory(uint16_t colourCode, uint8_t level, InkPopupMemory* memory) {
    const wchar_t* name = InkColourName(colourCode);
    if (name == nullptr) return false;
    if (memory->strColor != name) {
        // Another cartridge colour in this slot: its memory starts afresh.
        memory->dwPopup = 0;
        memory->dwInkRemain = 100;
        memory->dwIsPopup = 0;
        memory->strColor = name;
    }
    const bool real = level != PrinterStatusData::kInkNotAvailable &&
                      level != PrinterStatusData::kInkReplace &&
                      level != PrinterStatusData::kInkCartridgeIssue;
    if (real) {
        // A level that rose means a new cartridge: it may pop up again.
        if (memory->dwInkRemain < level) memory->dwPopup = 0;
        memory->dwInkRemain = level;
    }
    return true;
}

std::vector<InkMonitorCall> PlanInkMonitorCalls(const PrinterStatusData& data, int inkColorNum) {
    std::vector<InkMonitorCall> calls;
    if (inkColorNum <= 0) return calls;
    const size_t inks = std::min<size_t>(
        {data.InkLevelCount, PrinterStatusData::kInkSlots, static_cast<size_t>(inkColorNum)});
    for (size_t i = 0; i < inks; ++i) {
        const uint8_t level = data.Ink[i];
        if (level == 0 || level == PrinterStatusData::kInkReplace)
            calls.push_back({L"E", static_cast<int>(i)});
    }
    for (uint8_t code : data.Warning) {
        if (code >= 16 && code < 16 + inkColorNum) calls.push_back({L"L", code - 16});
    }
    return calls;
}
