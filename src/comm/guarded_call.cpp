#include "comm/guarded_call.h"

#include <mutex>

namespace {

// The handler is armed per thread, only while a guarded call runs on it; it sees the fault
// before the foreign module's own handlers, so it filters strictly by code.
thread_local void** t_pJumpBuffer = nullptr;

LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* info) {
    if (t_pJumpBuffer == nullptr ||
        info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    void** buffer = t_pJumpBuffer;
    t_pJumpBuffer = nullptr;
    __builtin_longjmp(buffer, 1);
}

void InstallHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { AddVectoredExceptionHandler(1, GuardHandler); });
}

}  // namespace

namespace guarded_call_detail {

__attribute__((noinline)) bool RunGuarded(void (*fn)(void*), void* context) {
    InstallHandlerOnce();
    void* buffer[5];
    // Disarms on every way out, a C++ exception from the callee included.
    struct Restore {
        void** previous;
        ~Restore() { t_pJumpBuffer = previous; }
    } restore{t_pJumpBuffer};
    if (__builtin_setjmp(buffer) != 0) return false;
    t_pJumpBuffer = buffer;
    fn(context);
    return true;
}

}  // namespace guarded_call_detail
