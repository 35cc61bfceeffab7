// Turns status replies into CPrinterStatus objects. The byte-level decoding lives in
// status_decoder so that it stays free of platform code.
#pragma once

#include <cstdint>

#include "status/printer_status_data.h"

class CStatusInfo {
  public:
    CStatusInfo() = default;
    virtual ~CStatusInfo() = default;

    // 1 when the reply decoded and held a state field, else 0; see status_decoder.h.
    static int ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length);
    static int ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length);
};
