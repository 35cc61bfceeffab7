// A FIFO of command entries with its own lock. Entries go in and come out as copies, so that
// no thread ever holds a pointer into another thread's data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "config/win_handles.h"

struct QxQueueEntry {
    std::vector<uint8_t> Request;
    std::vector<uint8_t> Reply;
    int nResult = 0;  // the reply length, or the send or receive result
};

class CQxCmdQueue {
  public:
    CQxCmdQueue() = default;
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
    CriticalSection m_cs;
    std::deque<QxQueueEntry> m_Entries;
};
