#include "status/status_info.h"

#include "status/status_decoder.h"

int CStatusInfo::ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    return status_decoder::ConvertAsciiStatus(record, buffer, length);
}

int CStatusInfo::ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length) {
    return status_decoder::ConvertBinaryStatus(record, buffer, length);
}
