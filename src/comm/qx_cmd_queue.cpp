/*
 * Passes entries between threads under one lock, with failures of memory turned into false.
 * Reading with CopyFront and removing with PopFront are two separate locked steps, so they match
 * only while a single consumer removes entries.
 */
#include "comm/qx_cmd_queue.h"

bool CQxCmdQueue::Push(const QxQueueEntry& entry) {
    try {
        QxQueueEntry copy = entry;  // copied outside the lock
        ScopedLock lock(m_cs);
        m_Entries.push_back(std::move(copy));
        return true;
    } catch (...) {
        return false;
    }
}

bool CQxCmdQueue::CopyFront(QxQueueEntry* entry) {
    try {
        ScopedLock lock(m_cs);
        if (m_Entries.empty()) return false;
        *entry = m_Entries.front();
        return true;
    } catch (...) {
        return false;
    }
}

void CQxCmdQueue::PopFront() {
    QxQueueEntry dropped;  // freed outside the lock
    ScopedLock lock(m_cs);
    if (m_Entries.empty()) return;
    dropped = std::move(m_Entries.front());
    m_Entries.pop_front();
}

void CQxCmdQueue::Clear() {
    // Declared before the lock, so the entries are freed after it is released.
    std::deque<QxQueueEntry> dropped;
    ScopedLock lock(m_cs);
    dropped.swap(m_Entries);
}

size_t CQxCmdQueue::Size() {
    ScopedLock lock(m_cs);
    return m_Entries.size();
}
