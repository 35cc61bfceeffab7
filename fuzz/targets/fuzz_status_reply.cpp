// Status replies from the printer: header choice and both decoders.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "status/printer_status_data.h"
#include "status/status_decoder.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckInvariants(const PrinterStatusData& r, int result) {
    Check(r.InkLevelCount <= PrinterStatusData::kInkSlots);
    Check(r.InkCodeCount <= PrinterStatusData::kInkCodes);
    Check(r.MaintenanceTankCount <= PrinterStatusData::kInkSlots);
    // Tag1FCount is the tag's length, not a count of Tag1FData (which keeps the first bytes).
    // A refused reply leaves the record exactly as initialised.
    if (result == 0) Check(r == PrinterStatusData());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy, so that any read past the end is reported.
    std::vector<uint8_t> copy(data, data + size);
    const int length = static_cast<int>(size);
    PrinterStatusData ascii, binary, any;
    CheckInvariants(ascii, status_decoder::ConvertAsciiStatus(&ascii, copy.data(), length));
    CheckInvariants(binary, status_decoder::ConvertBinaryStatus(&binary, copy.data(), length));
    CheckInvariants(any, status_decoder::ConvertReply(&any, copy.data(), length));
    return 0;
}
