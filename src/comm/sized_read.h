// The second half of the communication library's two-call reads: the first call (without a
// buffer) reports the size, the second fills a buffer of that size. Plain C++: no platform
// header, so the size rules build and test natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SizedRead {
    bool allocated = false;  // false: the size was refused (over the cap) or memory was not had
    int result = 0;          // the filling call's result
    int reported = 0;        // the size the filling call wrote back, as the library gave it
};

// Fills a buffer of `size` bytes (refused above kQxMaxReadSize) through `fill`, which gets the
// buffer and its size. On return `reply` holds the bytes that arrived: the written-back size
// when it lies within the buffer, otherwise the whole buffer; callers that trust no size outside
// the buffer check `reported` themselves.
SizedRead ReadSized(int size, const std::function<int(uint8_t* buffer, int* size)>& fill,
                    std::vector<uint8_t>* reply);
