/*
 * Compares a remembered stamp of a file with a fresh attribute query to tell whether it must be
 * read again. SetPath drops the stamp; Read takes a new one before it opens the file and keeps it
 * even when reading fails, so Changed() then stays false until the file differs.
 */
#include "file_watch.h"

#include "config/win_handles.h"

namespace {
constexpr uint64_t kMaxFileBytes = 4 * 1024 * 1024;
}

void FileWatch::SetPath(const std::wstring& path) {
    m_path = path;
    m_known = false;
}

FileWatch::Stamp FileWatch::Current() const {
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A failed query leaves the default stamp (absent, size 0), so two misses in a row compare
    // equal and a missing file is not reported as changed again.
    if (GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data)) {
        stamp.exists = true;
        stamp.written = data.ftLastWriteTime;
        stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return stamp;
}

bool FileWatch::Changed() const {
    return !m_known || !(Current() == m_stamp);
}

bool FileWatch::Read(std::string& text, std::string& error) {
    m_stamp = Current();
    m_known = true;
    text.clear();
    if (!m_stamp.exists) {
        error = "file not found";
        return false;
    }
    if (m_stamp.size > kMaxFileBytes) {
        error = "file larger than 4 MB";
        return false;
    }
    UniqueFile file(CreateFileW(m_path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (!file) {
        error = "cannot open file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    char buffer[8192];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        text.append(buffer, got);
        // Checked again here because the file can grow after its stamp was taken.
        if (text.size() > kMaxFileBytes) {
            error = "file larger than 4 MB";
            return false;
        }
    }
    return true;
}
