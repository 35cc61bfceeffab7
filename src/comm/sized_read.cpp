#include "comm/sized_read.h"

#include <new>

#include "comm/qx_api_defs.h"

SizedRead ReadSized(int size, const std::function<int(uint8_t* buffer, int* size)>& fill,
                    std::vector<uint8_t>* reply) {
    SizedRead read;
    reply->clear();
    if (size < 0 || size > kQxMaxReadSize) return read;
    std::vector<uint8_t> buffer;
    try {
        // One byte more than asked: a library that writes a terminator stays inside.
        buffer.assign(static_cast<size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        return read;
    }
    read.allocated = true;
    read.reported = size;
    read.result = fill(buffer.data(), &read.reported);
    const bool within = read.reported > 0 && read.reported <= size;
    buffer.resize(static_cast<size_t>(within ? read.reported : size));
    *reply = std::move(buffer);
    return read;
}
