#include "prefs_test_env.h"

#include "config/sample_package.h"
#include "support/test_support.h"

namespace {
// Hook and timer callbacks take no user pointer, so they find the script here. Both run on the
// thread that created it.
thread_local DialogScript* t_script = nullptr;

std::wstring TempDir() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return dir;
}
}  // namespace

StandinLog::StandinLog() : m_strPath(TempDir() + UniqueName(L"standin") + L".log") {
    SetEnvironmentVariableW(L"KV_STANDIN_LOG", m_strPath.c_str());
}

StandinLog::~StandinLog() {
    SetEnvironmentVariableW(L"KV_STANDIN_LOG", nullptr);
    DeleteFileW(m_strPath.c_str());
}

std::wstring StandinLog::Text() const {
    const std::string bytes = ReadFileBytes(m_strPath);
    if (bytes.empty()) return {};
    // UTF-8 never needs more UTF-16 units than it has bytes, so this size is enough; the resize
    // below trims the rest.
    std::wstring text(bytes.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

bool StandinLog::WaitFor(const std::wstring& text, int count) const {
    // Up to 100 tries 100 ms apart, about 10 seconds, before giving up.
    for (int i = 0; i < 100; ++i) {
        const std::wstring records = Text();
        int found = 0;
        for (size_t at = records.find(text); at != std::wstring::npos;
             at = records.find(text, at + 1)) {
            ++found;
        }
        if (found >= count) return true;
        Sleep(100);
    }
    return false;
}

DialogScript::DialogScript(std::wstring captionPrefix, std::function<void(HWND)> script)
    : m_strPrefix(std::move(captionPrefix)), m_Script(std::move(script)) {
    t_script = this;
    m_hook = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
}

DialogScript::~DialogScript() {
    if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
    t_script = nullptr;
}

LRESULT CALLBACK DialogScript::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    DialogScript* self = t_script;
    if (code == HCBT_ACTIVATE && self != nullptr && !self->m_bRan) {
        auto hwnd = reinterpret_cast<HWND>(wParam);
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        // #32770 is the window class of standard dialogs. Remembering the window keeps repeated
        // activation from starting another timer for it.
        if (wcscmp(cls, L"#32770") == 0 && hwnd != self->m_hPending) {
            self->m_hPending = hwnd;
            // The script is put off until the dialog's loop dispatches the timer, since at this
            // point the activation is still in progress.
            SetTimer(nullptr, 0, 20, Fire);
        }
    }
    return CallNextHookEx(self != nullptr ? self->m_hook : nullptr, code, wParam, lParam);
}

void CALLBACK DialogScript::Fire(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    DialogScript* self = t_script;
    if (self == nullptr || self->m_bRan || !IsWindow(self->m_hPending)) return;
    wchar_t caption[256] = {};
    GetWindowTextW(self->m_hPending, caption, 256);
    if (std::wstring(caption).rfind(self->m_strPrefix, 0) != 0) {
        // The caption may be set after the first activation: look again while the window lives.
        SetTimer(nullptr, 0, 20, Fire);
        return;
    }
    self->m_bRan = true;
    self->m_Script(self->m_hPending);
}

std::wstring ReadUtf16(const std::wstring& path) {
    const std::string bytes = ReadFileBytes(path);
    // Two bytes make one character. An odd last byte is dropped, and a byte order mark would stay
    // as the first character.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}
