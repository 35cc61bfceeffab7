/* A real structured-exception frame around a call into a foreign module. Built with clang
 * (GCC has no __try): handlers inside the callee run first, so a fault that the module handles
 * itself stays its own business; only hardware faults that reach this frame end the call. */
#include <windows.h>

#include "seh_frame.h"

static int IsHardwareFault(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_STACK_CHECK:
            return 1;
        default:
            return 0;
    }
}

int kv_seh_run(kv_seh_fn fn, void* context, unsigned long* code) {
    DWORD caught = 0;
    __try {
        fn(context);
    } __except (IsHardwareFault(caught = GetExceptionCode()) ? EXCEPTION_EXECUTE_HANDLER
                                                              : EXCEPTION_CONTINUE_SEARCH) {
        if (code != 0) *code = caught;
        /* The guard page is gone after an overflow; put it back for the next one. */
        if (caught == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
        return 0;
    }
    return 1;
}
