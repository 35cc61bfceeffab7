/*
 * Switches the calling thread's DPI awareness through user32 functions looked up at run time,
 * keeps the context the switch returned and sets it again on destruction, so a scope has to end on
 * the thread that began it.
 */
#include "window/base/thread_dpi_scope.h"

#include "config/win_handles.h"

namespace {
// DPI_AWARENESS_CONTEXT values; the headers of the targeted system do not have them.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-3));

using SetContextFn = HANDLE(WINAPI*)(HANDLE);
using GetContextFn = HANDLE(WINAPI*)();

template <typename Fn>
Fn User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return ModuleProc<Fn>(user32, name);
}

SetContextFn SetContextFunction() {
    static const SetContextFn function =
        User32Function<SetContextFn>("SetThreadDpiAwarenessContext");
    return function;
}
}  // namespace

CThreadDpiScope::CThreadDpiScope() {
    SetContextFn set = SetContextFunction();
    if (set == nullptr) return;
    m_hPrevious = set(kPerMonitorAwareV2);
    // Null from the first call means the context was refused and the thread is unchanged, so the
    // older per-monitor context is tried before the scope stays inactive.
    if (m_hPrevious == nullptr) m_hPrevious = set(kPerMonitorAware);
}

CThreadDpiScope::~CThreadDpiScope() {
    if (m_hPrevious != nullptr) SetContextFunction()(m_hPrevious);
}

HANDLE CThreadDpiScope::CurrentContext() {
    static const GetContextFn function =
        User32Function<GetContextFn>("GetThreadDpiAwarenessContext");
    return function != nullptr ? function() : nullptr;
}
