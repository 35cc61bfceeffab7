// A FIFO of command entries with its own lock. Entries go in and come out as copies, so that
// no thread ever holds a pointer into another thread's data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <vector>

struct QxQueueEntry {
    std::vector<uint8_t> Request;
    std::vector<uint8_t> Reply;
    int nResult = 0;  // the reply length, or the send or receive result
};

class CQxCmdQueue {
  public:
    CQxCmdQueue() { InitializeCriticalSection(&m_cs); }
    ~CQxCmdQueue() { DeleteCriticalSection(&m_cs); }
    CQxCmdQueue(const CQxCmdQueue&) = delete;
    CQxCmdQueue& operator=(const CQxCmdQueue&) = delete;

    // False when memory runs out.
    bool Push(const QxQueueEntry& entry);
    // A copy of the oldest entry; false when the queue is empty.
    bool CopyFront(QxQueueEntry* entry);
    void PopFront();
    void Clear();
    size_t Size();

  private:
    class Lock {
      public:
        explicit Lock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
        ~Lock() { LeaveCriticalSection(m_cs); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        CRITICAL_SECTION* m_cs;
    };

    CRITICAL_SECTION m_cs;
    std::deque<QxQueueEntry> m_Entries;
};
