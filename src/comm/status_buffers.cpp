/*
 * Keeps a locked set of the buffers handed out, so that a release frees only a pointer still
 * recorded there.
 */
#include "comm/status_buffers.h"

#include <mutex>
#include <unordered_set>

namespace {

struct HandedOut {
    std::mutex lock;
    std::unordered_set<const BYTE*> buffers;
};

HandedOut& Buffers() {
    static HandedOut s_Buffers;
    return s_Buffers;
}

}  // namespace

BYTE* AllocStatusBuffer(size_t size) {
    auto* buffer = static_cast<BYTE*>(GlobalAlloc(GPTR, size));
    if (buffer == nullptr) return nullptr;
    HandedOut& out = Buffers();
    std::lock_guard<std::mutex> hold(out.lock);
    try {
        out.buffers.insert(buffer);
    } catch (...) {
        // An unrecorded buffer could never be released, so it is not handed out.
        GlobalFree(buffer);
        return nullptr;
    }
    return buffer;
}

bool ReleaseStatusBuffer(BYTE* buffer) {
    if (buffer == nullptr) return false;
    HandedOut& out = Buffers();
    std::lock_guard<std::mutex> hold(out.lock);
    // Erasing and freeing happen under one lock, so two simultaneous releases cannot both succeed.
    if (out.buffers.erase(buffer) == 0) return false;
    return GlobalFree(buffer) == nullptr;
}
