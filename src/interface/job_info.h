// The job description blob a host may pass when it starts monitoring. It is outside input:
// entries and offsets that point outside the blob are ignored, never read. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kJobInfoHeaderSize = 24;
constexpr size_t kJobInfoEntrySize = 16;
constexpr uint32_t kJobInfoKindJobId = 10;
constexpr uint8_t kJobInfoFilePortMark = 7;
// Larger blobs are not believed.
constexpr uint32_t kJobInfoMaxSize = 1u << 20;

struct JobInfoSummary {
    bool bHasJobEntry = false;  // a kind-10 entry exists
    bool bFilePort = false;     // the byte list holds the file-port mark
    uint32_t dwJobId = 0;       // of the last kind-10 entry; 0 when its data is unusable
};

// Reads a blob of exactly size bytes (its own total-size field is not trusted beyond size).
JobInfoSummary ReadJobInfo(const uint8_t* blob, size_t size);

// True when the blob describes a job printing to a file port; the job ID is passed back.
bool IsPrintingPortFile(const uint8_t* blob, size_t size, uint32_t* jobId);

// The model named by a device ID: the text after "MDL:" up to the next ";", or empty.
std::wstring ModelFromDeviceID(const std::wstring& deviceID);
