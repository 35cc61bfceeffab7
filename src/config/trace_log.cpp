// Windows side of the trace: the switch, the log path and one open-write-close per line.
#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstdarg>
#include <cwchar>
#include <vector>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_format.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

// Tracing stays off when the key or the value is missing.
int ReadTraceSwitch() {
    CRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, regnames::kVro3Key, false, KEY_QUERY_VALUE)) return 0;
    return key.ReadDword(regnames::kLog, 0) != 0 ? 1 : 0;
}

uint32_t SystemTick() {
    return static_cast<uint32_t>(GetTickCount());
}

int g_nTraceSwitch = 0;

// Read before any other static object of the library can trace.
struct TraceSwitchLoader {
    TraceSwitchLoader() { g_nTraceSwitch = ReadTraceSwitch(); }
} g_TraceSwitchLoader __attribute__((init_priority(101)));
// One count for the whole process, so scopes open on other threads deepen the indent as well.
std::atomic<unsigned> g_nDepth{0};
uint32_t (*g_pfnTick)() = SystemTick;

std::wstring LogFilePath() {
    wchar_t folder[MAX_PATH] = {};
    if (SUCCEEDED(
            SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return std::wstring(folder) + L"\\KORVA\\VRO3\\VRO4.LOG";
    }
    return L"C:\\VRO4.LOG";
}

// Starts with 512 characters and doubles the buffer until the text fits. A negative result can
// mean a short buffer or a failed conversion, so both lead to another try, and the size limit is
// what ends the loop for a conversion that never succeeds.
std::wstring FormatV(const wchar_t* format, va_list args) {
    std::vector<wchar_t> buf(512);
    for (;;) {
        va_list copy;
        // Formatting uses up the argument list, so each try works on a fresh copy.
        va_copy(copy, args);
        const int n = std::vswprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
        if (buf.size() >= (1u << 22)) return std::wstring(buf.data());
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

bool TraceScope::Enabled() {
    return g_nTraceSwitch != 0;
}

// Whether the scope traces is decided once, here. The name is written before the depth rises, so
// it stands at the outer level and the scope's own lines two blanks further in.
TraceScope::TraceScope(const wchar_t* name) {
    if (!g_nTraceSwitch) return;
    m_strLogPath = LogFilePath();
    m_dwProcessId = GetCurrentProcessId();
    m_dwThreadId = GetCurrentThreadId();
    m_bActive = true;
    WriteText(L"\n");
    WriteText(L"---\n");
    if (name != nullptr) WriteText(std::wstring(name) + L"\n");
    ++g_nDepth;
}

TraceScope::~TraceScope() {
    // Undoes only what this scope counted, so flipping the switch while it is open cannot
    // unbalance the depth.
    if (m_bActive) --g_nDepth;
}

void TraceScope::Write(const wchar_t* format, ...) {
    if (!m_bActive || format == nullptr) return;
    va_list args;
    va_start(args, format);
    std::wstring message = FormatV(format, args);
    va_end(args);
    WriteText(message);
}

void TraceScope::Dump(const void* data, std::ptrdiff_t length, const wchar_t* label) {
    if (!m_bActive) return;
    std::wstring text = FormatHexDump(data, length, label);
    if (!text.empty()) WriteText(text);
}

// Opens and closes the file for each message, so no handle is held between lines. Other openers
// may only read meanwhile; a second writer arriving at that moment fails to open the file and its
// message is dropped. No line end is added, so messages bring their own.
void TraceScope::WriteText(const std::wstring& message) {
    UniqueFile file(CreateFileW(m_strLogPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    LARGE_INTEGER size{};
    DWORD written = 0;
    // Only an empty file gets the UTF-16 little-endian byte order mark, which must be its first
    // two bytes.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart == 0) {
        static const BYTE kBom[2] = {0xFF, 0xFE};
        WriteFile(file.get(), kBom, sizeof(kBom), &written, nullptr);
    }
    LARGE_INTEGER zero{};
    // An existing file opens at position 0, so without this move its start would be overwritten.
    if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) return;
    std::wstring line =
        FormatTracePrefix(m_dwProcessId, m_dwThreadId, g_pfnTick(), g_nDepth.load());
    line += message;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written,
              nullptr);
}

namespace trace_hooks {
// Affects scopes constructed afterwards; those already open keep their state.
void SetEnabled(bool enabled) {
    g_nTraceSwitch = enabled ? 1 : 0;
}
// A null pointer restores the system tick.
void SetTickSource(uint32_t (*tick)()) {
    g_pfnTick = tick != nullptr ? tick : SystemTick;
}
unsigned Depth() {
    return g_nDepth.load();
}
}  // namespace trace_hooks
