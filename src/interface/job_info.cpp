/*
 * Parses the host's job blob and picks the model out of a device ID. ReadJobInfo reads the header,
 * scans the byte list for the file-port mark and walks the entry table for the job ID;
 * IsPrintingPortFile condenses that into one answer. Each offset taken from the blob passes Inside
 * before it is followed.
 */
#include "interface/job_info.h"

namespace {

// Assembles the value byte by byte, lowest first, so p needs no alignment.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// [offset, offset + length) lies inside a blob of size bytes.
bool Inside(uint64_t offset, uint64_t length, size_t size) {
    // Subtracting avoids an overflow that offset + length could have: with size 100 and offset 90,
    // length 10 passes and 11 fails.
    return offset <= size && length <= size - offset;
}

// Decimal digits of a UTF-16 text; stops at the first other character.
uint32_t DecimalUtf16(const uint8_t* data, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const uint16_t c = static_cast<uint16_t>(data[i] | data[i + 1] << 8);
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        // Checked after every digit, so the 64-bit value cannot wrap; 4294967296 gives 0, not a
        // truncated number.
        if (value > 0xFFFFFFFFull) return 0;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

JobInfoSummary ReadJobInfo(const uint8_t* blob, size_t size) {
    JobInfoSummary summary;
    if (blob == nullptr || size < kJobInfoHeaderSize) return summary;
    const uint32_t total = ReadU32(blob);
    if (total == 0) return summary;
    const uint32_t header = ReadU32(blob + 4);
    const uint32_t tableSize = ReadU32(blob + 8);
    const uint32_t count = ReadU32(blob + 16);
    const uint32_t listLength = ReadU32(blob + 20);

    const uint64_t listOffset = static_cast<uint64_t>(header) + tableSize;
    if (Inside(listOffset, listLength, size)) {
        for (uint32_t i = 0; i < listLength; ++i) {
            if (blob[listOffset + i] == kJobInfoFilePortMark) summary.bFilePort = true;
        }
    }

    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = header + i * kJobInfoEntrySize;
        if (!Inside(entry, kJobInfoEntrySize, size)) break;  // the rest cannot be read either
        const uint8_t* e = blob + entry;
        // The loop goes on after a match, so a later entry of this kind replaces the job ID.
        if (ReadU32(e + 8) != kJobInfoKindJobId) continue;
        summary.bHasJobEntry = true;
        const uint32_t dataOffset = ReadU32(e);
        const uint32_t dataSize = ReadU32(e + 4);
        // With tableSize 16 only entry 0 counts as inside the table; a matching entry 1 still sets
        // bHasJobEntry, but its ID becomes 0.
        const bool inTable = (i + 1) * kJobInfoEntrySize <= tableSize;
        summary.dwJobId = inTable && dataOffset != 0 && Inside(dataOffset, dataSize, size)
                              ? DecimalUtf16(blob + dataOffset, dataSize)
                              : 0;
    }
    return summary;
}

bool IsPrintingPortFile(const uint8_t* blob, size_t size, uint32_t* jobId) {
    const JobInfoSummary summary = ReadJobInfo(blob, size);
    if (jobId != nullptr) *jobId = summary.dwJobId;
    return summary.bFilePort && summary.bHasJobEntry;
}

std::wstring ModelFromDeviceID(const std::wstring& deviceID) {
    const size_t start = deviceID.find(L"MDL:");
    if (start == std::wstring::npos) return {};
    // "MDL:X1;" gives "X1"; without the closing semicolon the result is empty.
    const size_t end = deviceID.find(L';', start + 4);
    if (end == std::wstring::npos) return {};
    return deviceID.substr(start + 4, end - start - 4);
}
