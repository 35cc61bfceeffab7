/*
 * Recognises a status reply by its first bytes and hands it to the decoder for that form.
 */
#include "status/status_decoder.h"

#include <cstring>

namespace status_decoder {

namespace {

// The length is compared first, so memcmp never reads past a reply shorter than the header.
bool StartsWith(const uint8_t* buffer, int length, const char* header, int headerSize) {
    return length >= headerSize && std::memcmp(buffer, header, headerSize) == 0;
}

}  // namespace

ReplyHeader ChooseHeader(const uint8_t* buffer, int length) {
    if (buffer == nullptr) return ReplyHeader::kNone;
    if (StartsWith(buffer, length, "@BDC ST2\r\n", kBinaryHeaderSize)) return ReplyHeader::kBinary;
    if (StartsWith(buffer, length, "@BDC ST\r\n", kAsciiHeaderSize)) return ReplyHeader::kAscii;
    return ReplyHeader::kNone;
}

int ConvertReply(PrinterStatusData* record, const uint8_t* buffer, int length) {
    if (record == nullptr) return 0;
    // Runs before the header is known, so a refused reply leaves no values of an earlier one in
    // the record.
    record->Init();
    switch (ChooseHeader(buffer, length)) {
        case ReplyHeader::kBinary:
            return ConvertBinaryStatus(record, buffer, length);
        case ReplyHeader::kAscii:
            return ConvertAsciiStatus(record, buffer, length);
        case ReplyHeader::kNone:
            break;
    }
    return 0;
}

}  // namespace status_decoder
