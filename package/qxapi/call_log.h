// The simulator's call log: one line per call or scenario event, appended to a text file that
// tests and people read while the simulator runs.
#pragma once

#include <string>

#include "config/win_handles.h"

class CallLog {
  public:
    // An empty path switches the log off. The file is kept open between lines.
    void SetPath(const std::wstring& path);
    // Writes "HH:MM:SS.mmm pid tid text" and CR LF.
    void Write(const std::string& text);
    bool enabled() const { return m_file.valid(); }

  private:
    std::wstring m_path;
    UniqueFile m_file;
};
