#include "window/progress_rpc_guard.h"

#include <windows.h>

namespace {

thread_local void* t_jmp[5];
thread_local bool t_bArmed = false;
thread_local DWORD t_dwCode = 0;

bool IsRpcFault(DWORD code) {
    // RPC status codes (RPC_S_*, RPC_X_*) and faults inside the stubs.
    return (code >= 1700 && code <= 1999) || code == ERROR_OUTOFMEMORY ||
           code == EXCEPTION_ACCESS_VIOLATION;
}

LONG CALLBACK RpcFaultHandler(EXCEPTION_POINTERS* ep) {
    if (!t_bArmed || !IsRpcFault(ep->ExceptionRecord->ExceptionCode)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    t_bArmed = false;
    t_dwCode = ep->ExceptionRecord->ExceptionCode;
    __builtin_longjmp(t_jmp, 1);
}

}  // namespace

__attribute__((noinline)) bool CallRpcGuarded(const std::function<void()>& call,
                                              unsigned long* pdwStatus) {
    void* volatile handler = AddVectoredExceptionHandler(1, RpcFaultHandler);
    if (!handler) {
        *pdwStatus = ERROR_OUTOFMEMORY;
        return false;
    }
    volatile bool returned = false;
    if (__builtin_setjmp(t_jmp) == 0) {
        t_bArmed = true;
        call();
        t_bArmed = false;
        returned = true;
    } else {
        *pdwStatus = t_dwCode;
    }
    RemoveVectoredExceptionHandler(handler);
    return returned;
}
