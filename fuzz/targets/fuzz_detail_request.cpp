// The request another start hands to an open status window.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/detail_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> blob(data, data + size);  // exact size: over-reads show
    const DetailRequest request = ParseDetailRequest(blob.data(), blob.size());
    const size_t forward = DetailRequestForwardSize(blob.data(), blob.size());
    if (forward > blob.size()) __builtin_trap();
    // The forwarded copy is read the same way by the receiving window.
    const DetailRequest again = ParseDetailRequest(blob.data(), forward);
    if (again.kind != request.kind || again.dwJobId != request.dwJobId) __builtin_trap();
    if (request.kind == DetailRequestKind::AddJob &&
        (request.dwJobId == 0 || request.dwJobId > 0x7FFFFFFE))
        __builtin_trap();
    if (request.kind != DetailRequestKind::AddJob && request.dwJobId != 0) __builtin_trap();
    return 0;
}
