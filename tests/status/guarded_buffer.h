// A copy of some bytes that ends exactly where a no-access page begins: any read past the end
// faults at once, which shows over-reads under Wine where no sanitizer runs.
#pragma once

#include <cstdint>
#include <vector>

class GuardedBuffer {
  public:
    explicit GuardedBuffer(const std::vector<uint8_t>& bytes);
    GuardedBuffer(const uint8_t* data, std::size_t size);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* data() const { return m_pData; }
    int size() const { return static_cast<int>(m_nSize); }

  private:
    void* m_pBase = nullptr;
    const uint8_t* m_pData = nullptr;
    std::size_t m_nSize = 0;
};
