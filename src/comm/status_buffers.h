// Buffers that the one-shot status query hands to callers in other modules. Only a buffer
// handed out and not yet released may be freed: a second release, or a pointer that never
// came from here, is refused instead of corrupting the heap.
#pragma once

#include <windows.h>

#include <cstddef>

// A zero-filled buffer from the global heap, recorded as handed out; null when it cannot be
// allocated.
BYTE* AllocStatusBuffer(size_t size);
// True when the buffer was handed out and is now freed; false for anything else.
bool ReleaseStatusBuffer(BYTE* buffer);
