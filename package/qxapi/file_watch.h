// Notices when a file changes (time stamp, size, presence) with one attribute query, so that
// every simulated call can look for a new scenario cheaply.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class FileWatch {
  public:
    // A new path counts as changed at the next check.
    void SetPath(const std::wstring& path);
    const std::wstring& path() const { return m_path; }
    bool Changed() const;
    // Reads the whole file and remembers the stamp seen before reading, so that a write that
    // lands during the read is noticed by the next check.
    bool Read(std::string& text, std::string& error);

  private:
    struct Stamp {
        bool exists = false;
        FILETIME written = {};
        uint64_t size = 0;
        bool operator==(const Stamp& o) const {
            return exists == o.exists && size == o.size &&
                   written.dwLowDateTime == o.written.dwLowDateTime &&
                   written.dwHighDateTime == o.written.dwHighDateTime;
        }
    };
    Stamp Current() const;

    std::wstring m_path;
    bool m_known = false;
    Stamp m_stamp;
};
