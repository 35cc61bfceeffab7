// Printer commands sent over command channels: two command letters, a 16-bit little-endian
// parameter length, then the parameters. Plain C++.
#pragma once

#include <cstdint>

// Cartridge replacement reset.
inline constexpr uint8_t kResetCommand[] = {'e',  'x',  0x06, 0x00, 0x00,
                                            0x00, 0x00, 0x00, 0x19, 0x00};
// Status probe of a print server's agent.
inline constexpr uint8_t kStatusProbeCommand[] = {'s', 't', 0x01, 0x00, 0x01};
// Cartridge chip request: "ii", 2, 0, 1, then the slot number of the table entry.
inline constexpr uint8_t kChipRequestHead[] = {'i', 'i', 0x02, 0x00, 0x01};
inline constexpr uint8_t kChipRequestSlots[] = {1, 2, 3, 4, 1, 2, 3, 4, 5};
inline constexpr int kChipRequestEntries = 9;
// Status window commands: "rs" paper discharge, "pe" ink return, "pj" job cancel, each with
// one parameter byte 1.
inline constexpr uint8_t kPaperDischargeCommand[] = {'r', 's', 0x01, 0x00, 0x01};
inline constexpr uint8_t kInkReturnCommand[] = {'p', 'e', 0x01, 0x00, 0x01};
inline constexpr uint8_t kJobCancelCommand[] = {'p', 'j', 0x01, 0x00, 0x01};
