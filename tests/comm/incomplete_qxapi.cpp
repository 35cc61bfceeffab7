// A communication library that lacks QXSetOption: the binding must not use it at all.
#include <atomic>
#include <cstdint>

namespace {
std::atomic<int> g_calls{0};
// The comma expression counts the call and then yields 0, so the exports that use it return 0 and
// leave their output arguments untouched. The counter is atomic, so calls from several threads are
// counted too.
int Count() {
    return ++g_calls, 0;
}
}  // namespace

extern "C" {
__declspec(dllexport) int QXInitialize() {
    return Count();
}
__declspec(dllexport) int QXRelease() {
    return Count();
}
__declspec(dllexport) int QXGetAvailableChannel(int, const char*, void*, int*) {
    return Count();
}
__declspec(dllexport) int QXGetDeviceID(int, const char*, char*, int*) {
    return Count();
}
__declspec(dllexport) int QXOpenChannel(int, const char*, uint32_t) {
    return Count();
}
__declspec(dllexport) int QXCloseChannel(int) {
    return Count();
}
__declspec(dllexport) int QXGetStatus(int, void*, int*) {
    return Count();
}
__declspec(dllexport) int QXSend(int, const void*, int) {
    return Count();
}
__declspec(dllexport) int QXReceive(int, void*, int*, uint32_t) {
    return Count();
}
__declspec(dllexport) int QXReceiveCancel(int) {
    return Count();
}
__declspec(dllexport) int QXGetOption(int, int, void*, int*) {
    return Count();
}
// Reads the counter without raising it, so a test can tell whether the binding called into this
// library at all.
__declspec(dllexport) int FakeCallCount() {
    return g_calls;
}
}
