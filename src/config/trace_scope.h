// Service trace: one line-oriented UTF-16 log shared by every process that loads the library.
// Kept free of <windows.h> so that the byte-level parsers that trace still build natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TraceScope {
  public:
    // Opens a scope: blank line, "---", the name (when given), then one level deeper.
    explicit TraceScope(const wchar_t* name = nullptr);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // printf-style wide format; use %ls for wide strings and %hs for narrow ones.
    void Write(const wchar_t* format, ...);
    // Label, then each byte as two upper-case hex digits separated by blanks, then LF.
    void Dump(const void* data, std::ptrdiff_t length, const wchar_t* label);

    static bool Enabled();

  private:
    void WriteText(const std::wstring& message);

    bool m_bActive = false;
    std::wstring m_strLogPath;
    uint32_t m_dwProcessId = 0;
    uint32_t m_dwThreadId = 0;
};

// Hooks for tests: override the switch and the tick source; depth is process-wide.
namespace trace_hooks {
void SetEnabled(bool enabled);
void SetTickSource(uint32_t (*tick)());
unsigned Depth();
}  // namespace trace_hooks
