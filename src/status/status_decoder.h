// Decoders of the printer's status replies into PrinterStatusData. A reply is outside input:
// every read is checked against the received length, and a bad reply is refused whole.
// Plain C++ (no platform header) so that the same file builds natively for fuzzing.
#pragma once

#include <cstdint>

#include "status/printer_status_data.h"

namespace status_decoder {

enum class ReplyHeader {
    kNone,    // not a status reply these decoders know
    kAscii,   // "@BDC ST" CR LF
    kBinary,  // "@BDC ST2" CR LF
};

constexpr int kAsciiHeaderSize = 9;
constexpr int kBinaryHeaderSize = 10;
constexpr int kBinaryDataOffset = 12;  // after the header and the 16-bit data length

// Exact, case-sensitive bytes; the binary header is tried first.
ReplyHeader ChooseHeader(const uint8_t* buffer, int length);

// Each returns 1 when the reply decoded and held at least one state field (ASCII "ST:",
// binary tag 0x01), else 0. The record is initialised first, whatever the outcome.
int ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length);
int ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length);

// Initialises the record, picks the decoder by header and runs it; 0 for an unknown header.
int ConvertReply(PrinterStatusData* record, const uint8_t* buffer, int length);

}  // namespace status_decoder
