// The job description blob a monitoring host passes in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interface/job_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> blob(data, data + size);  // exact size: over-reads show
    uint32_t jobId = 0;
    const bool filePort = IsPrintingPortFile(blob.data(), blob.size(), &jobId);
    const JobInfoSummary summary = ReadJobInfo(blob.data(), blob.size());
    if (filePort != (summary.bFilePort && summary.bHasJobEntry)) __builtin_trap();
    if (jobId != summary.dwJobId) __builtin_trap();
    return 0;
}
