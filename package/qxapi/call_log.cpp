/*
 * Appends lines stamped with local time, process id and thread id to a log file that stays open
 * between calls. Until SetPath has opened one, Write does nothing.
 */
#include "call_log.h"

#include <cstdio>

void CallLog::SetPath(const std::wstring& path) {
    // An open file is kept when the same path is set again, but a path without an open file is
    // tried again.
    if (path == m_path && (m_file || path.empty())) return;
    m_path = path;
    m_file.reset();
    if (path.empty()) return;
    // Append access puts each write at the end of the file, even when several processes share it.
    m_file.reset(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void CallLog::Write(const std::string& text) {
    if (!m_file) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "%02u:%02u:%02u.%03u %04lX %04lX ", now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentProcessId(),
                  GetCurrentThreadId());
    std::string line = prefix + text + "\r\n";
    DWORD written = 0;
    WriteFile(m_file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
