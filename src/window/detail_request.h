// The request another start hands to an open status window: the copy-data message, and the
// request blob of a progress start. Both come from other processes, so every size, count and
// offset is checked against the bytes actually received before it is used. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDetailRequestHeaderSize = 24;
inline constexpr size_t kDetailRequestItemSize = 16;
inline constexpr uint32_t kDetailRequestKindJobId = 10;
inline constexpr uint32_t kDetailRequestKindOption = 11;
inline constexpr uint8_t kDetailRequestNothingMark = 8;

enum class DetailRequestKind : int {
    Refused = 0,  // no usable request: nothing is sent
    Nothing = 1,  // the byte list holds the "nothing" mark
    Detail = 2,   // show the detail view
    AddJob = 3,   // follow the given spooler job
};

struct DetailRequest {
    DetailRequestKind kind = DetailRequestKind::Refused;
    uint32_t dwJobId = 0;  // non-zero only for AddJob
    int32_t lOption = 0;
};

// Reads a request of `size` received bytes. The blob's own total-size word only narrows the
// bytes looked at, never widens them.
DetailRequest ParseDetailRequest(const uint8_t* blob, size_t size);

// Bytes to forward to another window: the blob's total-size word, but never more than was
// received; 0 when there is nothing to forward.
size_t DetailRequestForwardSize(const uint8_t* blob, size_t size);

// A decimal number in UTF-16 text of `bytes` bytes (leading blanks and a sign allowed, stops at
// the first other character). False for no digits and for values outside the 32-bit range or
// at its ends, which mark an overflow.
bool ParseRequestNumber(const uint8_t* text, size_t bytes, int32_t* value);
