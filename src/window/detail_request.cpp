/*
 * Decodes a request blob received from another process into a kind, a job id and an option.
 * UsableSize first fixes how many bytes may be looked at, and each later offset is tested by
 * Inside against that number. The byte list is searched before the items, as its mark ends the
 * parse; the items then supply numbers as UTF-16 text, read by ParseRequestNumber. A bad item is
 * passed over and does not refuse the request.
 */
#include "window/detail_request.h"

#include <algorithm>
#include <limits>

namespace {

// Built byte by byte, low byte first, so the offset needs no alignment: 78 56 34 12 gives
// 0x12345678.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// [offset, offset + length) lies inside `size` bytes.
bool Inside(uint64_t offset, uint64_t length, size_t size) {
    // Subtracts instead of adding, so nothing can wrap; the first test keeps size - offset from
    // going below zero. Offset 20 with length 5 in 24 bytes fails, as 5 > 4.
    return offset <= size && length <= size - offset;
}

bool IsBlank(uint16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Bytes of the blob that belong to the request: what was received, narrowed by the total-size
// word; 0 when the request is refused.
size_t UsableSize(const uint8_t* blob, size_t size) {
    if (blob == nullptr || size < 4) return 0;
    const uint32_t total = ReadU32(blob);
    return std::min<size_t>(total, size);
}

}  // namespace

bool ParseRequestNumber(const uint8_t* text, size_t bytes, int32_t* value) {
    // An odd last byte is dropped.
    const size_t count = bytes / 2;
    auto at = [text](size_t i) {
        return static_cast<uint16_t>(text[2 * i] | text[2 * i + 1] << 8);
    };
    size_t i = 0;
    while (i < count && IsBlank(at(i))) ++i;
    bool negative = false;
    if (i < count && (at(i) == u'+' || at(i) == u'-')) negative = at(i++) == u'-';
    constexpr int64_t kLimit = int64_t{1} << 32;  // anything beyond is an overflow anyway
    int64_t magnitude = 0;
    size_t digits = 0;
    for (; i < count && at(i) >= u'0' && at(i) <= u'9'; ++i, ++digits) {
        // Capped at every digit, so the next multiplication by ten stays far inside 64 bits
        // however long the text is.
        magnitude = std::min(magnitude * 10 + (at(i) - u'0'), kLimit);
    }
    if (digits == 0) return false;
    const int64_t number = negative ? -magnitude : magnitude;
    // Both ends are refused too: 2147483646 passes, 2147483647 does not.
    if (number >= std::numeric_limits<int32_t>::max() ||
        number <= std::numeric_limits<int32_t>::min()) {
        return false;
    }
    *value = static_cast<int32_t>(number);
    return true;
}

size_t DetailRequestForwardSize(const uint8_t* blob, size_t size) {
    return UsableSize(blob, size);
}

DetailRequest ParseDetailRequest(const uint8_t* blob, size_t size) {
    DetailRequest request;
    size = UsableSize(blob, size);
    if (size < kDetailRequestHeaderSize) return request;  // refused: no total, or no header
    const uint32_t header = ReadU32(blob + 4);
    const uint32_t listOffset = ReadU32(blob + 8);
    const uint32_t count = ReadU32(blob + 16);
    const uint32_t listLength = ReadU32(blob + 20);

    // The list offset counts from the end of the header, while an item's data offset below counts
    // from the start of the blob. The sum is 64-bit because two 32-bit values could wrap.
    const uint64_t list = static_cast<uint64_t>(header) + listOffset;
    if (Inside(list, listLength, size) &&
        std::find(blob + list, blob + list + listLength, kDetailRequestNothingMark) !=
            blob + list + listLength) {
        request.kind = DetailRequestKind::Nothing;
        return request;
    }

    request.kind = DetailRequestKind::Detail;
    int32_t jobId = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t item = header + i * kDetailRequestItemSize;
        // Also bounds the loop when count is huge: with header 24 and 56 bytes, items at 24 and 40
        // are read and the one at 56 stops it.
        if (!Inside(item, kDetailRequestItemSize, size)) break;  // the rest lies outside too
        const uint8_t* e = blob + item;
        const uint32_t dataOffset = ReadU32(e);
        const uint32_t dataSize = ReadU32(e + 4);
        const uint32_t kind = ReadU32(e + 8);
        if (kind != kDetailRequestKindJobId && kind != kDetailRequestKindOption) continue;
        if (dataOffset == 0 || !Inside(dataOffset, dataSize, size)) continue;
        int32_t number = 0;
        // A number that does not parse leaves the earlier value; of several valid items of one
        // kind the last wins.
        if (!ParseRequestNumber(blob + dataOffset, dataSize, &number)) continue;
        if (kind == kDetailRequestKindJobId) {
            jobId = number;
        } else {
            request.lOption = number;
        }
    }
    // Spooler job ids are positive; 0 and below name no job.
    if (jobId > 0) {
        request.kind = DetailRequestKind::AddJob;
        request.dwJobId = static_cast<uint32_t>(jobId);
    }
    return request;
}
