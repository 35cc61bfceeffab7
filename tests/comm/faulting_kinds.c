/* More ways a foreign module can fault, and a module that handles its own fault. Built with
 * clang so that the module can have its own exception frame, as the maker's library might. */
#include <windows.h>

static volatile int g_zero = 0;
static volatile int g_depth = 0;

__declspec(dllexport) int DivideNow(int value) {
    return value / g_zero;
}

__declspec(dllexport) int IllegalNow(int value) {
    if (value >= 0) __builtin_trap();
    return value;
}

__declspec(dllexport) int PrivilegedNow(int value) {
    if (value >= 0) __asm__ volatile("hlt");
    return value;
}

/* Wine 8 cannot dispatch a stack overflow (no room left below the guard page), so the tests
 * leave this one out; on Windows the guard frame catches it like the others. */
static int Recurse(int value) {
    volatile char frame[512];
    frame[0] = (char)value;
    g_depth = g_depth + 1;
    if (g_depth < 0) return 0;
    return Recurse(value + frame[0]) + frame[1];
}

__declspec(dllexport) int OverflowNow(int value) {
    return Recurse(value);
}

__attribute__((noinline)) static int ReadBad(void) {
    volatile int* bad = (volatile int*)(ULONG_PTR)0x10;
    return *bad;
}

/* Faults inside its own frame, handles it and returns normally. */
__declspec(dllexport) int HandledFaultNow(int value) {
    int result = -1;
    __try {
        result = ReadBad();
    } __except (GetExceptionCode() == EXCEPTION_ACCESS_VIOLATION ? EXCEPTION_EXECUTE_HANDLER
                                                                   : EXCEPTION_CONTINUE_SEARCH) {
        result = value + 100;
    }
    return result;
}
