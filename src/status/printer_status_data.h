// The decoded status of one printer reply. Plain C++ so that the decoders that fill it also
// build natively.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Code lists hold their own count; the first entry of an empty list reads as 0.
inline uint8_t FirstCode(const std::vector<uint8_t>& list) {
    return list.empty() ? 0 : list.front();
}

struct PrinterStatusData {
    static constexpr std::size_t kInkSlots = 10;
    static constexpr std::size_t kInkCodes = 20;
    static constexpr uint8_t kNoCode = 0xFF;  // placeholder of Status and Error

    // Level values besides 0 to 100.
    static constexpr uint8_t kInkNotAvailable = 0xFF;    // "NA"
    static constexpr uint8_t kInkReplace = 0xFE;         // "RE" or "WE"
    static constexpr uint8_t kInkCartridgeIssue = 0xFD;  // "CI"

    PrinterStatusData();
    // Back to the initial values; every decode starts from here.
    void Init();
    bool operator==(const PrinterStatusData&) const = default;

    std::vector<uint8_t> Status;  // first entry is the printer state
    std::vector<uint8_t> Error;   // first entry counts; 0xFF = no error reported
    uint8_t InkLevelCount;
    std::array<uint8_t, kInkSlots> Ink;
    uint8_t InkCodeCount;
    // Binary replies: cartridge code of slot n in entry n, its colour byte in entry 10 + n.
    std::array<uint16_t, kInkCodes> InkCode;
    uint32_t InkConditionBits;  // four bits per slot
    uint32_t WarningBits;
    uint8_t WarningCount;
    std::vector<uint8_t> Warning;
    std::array<uint8_t, 2> Reserved8;  // not set by this library
    int16_t Reserved16;                // not set by this library
    uint8_t ReplyCode;                 // ASCII "RC:"
    int32_t Cancel;                    // 1 when the printer reported cancel code 0x81
    int32_t Tag19Value;
    std::array<uint8_t, 33> Tag19Data;
    std::array<int32_t, 6> Reserved32;  // filled by other parts, never by the decoders
    int32_t LogoResult;                 // bit i or 8 + i: slot i failed; -1 not reported
    int32_t RcCode;                     // bit i selects slot i; -1 not reported
    int32_t Tag1FCount;
    std::array<uint8_t, 20> Tag1FData;
    std::array<uint8_t, kInkSlots> InkExtra;  // fourth byte of 4-byte binary ink entries
    uint8_t MaintenanceTankCount;
    std::array<uint8_t, kInkSlots> MaintenanceTankLevel;
};
