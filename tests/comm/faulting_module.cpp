// A foreign module that faults on demand, for the guarded-call tests.
#include <cstdint>

extern "C" __declspec(dllexport) int FaultNow(int value) {
    volatile int* bad = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(0x10));
    return *bad + value;
}

extern "C" __declspec(dllexport) int AddOne(int value) {
    return value + 1;
}
