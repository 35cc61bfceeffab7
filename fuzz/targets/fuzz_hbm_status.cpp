// "hbm" status replies and the status code table over decoded "@BDC" replies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "status/printer_status_data.h"
#include "status/status_decoder.h"
#include "status/status_tables.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy, so that any read past the end is reported.
    std::vector<uint8_t> copy(data, data + size);
    const int length = static_cast<int>(size);
    int32_t statusNo = -7;
    const HbmResult result = WalkHbmReply(copy.data(), length, &statusNo);
    if (result != HbmResult::kStatus) Check(statusNo == -7);

    PrinterStatusData record;
    if (status_decoder::ConvertReply(&record, copy.data(), length) != 0) {
        const StatusCodeMatch match = MatchStatusCode(record);
        // The last row matches everything, and every number it yields has a row.
        Check(match.nRow >= 0);
        Check(FindStatusInfoRow(kFormatBdc, match.nStatusNo) >= 0);
        Check(FindPictureRow(StatusInfoRow(
                  FindStatusInfoRow(kFormatBdc, match.nStatusNo))[kColPictureType]) != nullptr);
    }
    return 0;
}
