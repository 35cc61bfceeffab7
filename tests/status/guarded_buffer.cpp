/*
 * Places the bytes at the end of whole readable pages, followed by one page without access.
 */
#include "status/guarded_buffer.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

GuardedBuffer::GuardedBuffer(const std::vector<uint8_t>& bytes)
    : GuardedBuffer(bytes.data(), bytes.size()) {}

GuardedBuffer::GuardedBuffer(const uint8_t* data, std::size_t size) : m_nSize(size) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const std::size_t page = info.dwPageSize;
    // Rounded up to whole pages: with 4096-byte pages, 10 bytes give 4096, and the data starts at
    // offset 4086. For size 0 the data pointer is the no-access page itself.
    const std::size_t open = (size + page - 1) / page * page;
    m_pBase = VirtualAlloc(nullptr, open + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (m_pBase == nullptr) throw std::runtime_error("VirtualAlloc");
    auto* base = static_cast<uint8_t*>(m_pBase);
    DWORD old = 0;
    if (!VirtualProtect(base + open, page, PAGE_NOACCESS, &old)) {
        // The destructor does not run when a constructor throws.
        VirtualFree(m_pBase, 0, MEM_RELEASE);
        throw std::runtime_error("VirtualProtect");
    }
    uint8_t* start = base + open - size;
    if (size > 0) std::memcpy(start, data, size);
    m_pData = start;
}

GuardedBuffer::~GuardedBuffer() {
    VirtualFree(m_pBase, 0, MEM_RELEASE);
}
