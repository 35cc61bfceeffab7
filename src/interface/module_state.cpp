#include "interface/module_state.h"

int DetectPlatformNT() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return 1;
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}

namespace {
// Right after the trace switch, before any other static object of the library.
LibraryGlobals g_Globals __attribute__((init_priority(102)));
}  // namespace

LibraryGlobals& Globals() {
    return g_Globals;
}
