#include "interface/module_state.h"

#include "config/os_version.h"

int DetectPlatformNT() {
    OSVERSIONINFOW info;
    if (!QueryOsVersion(&info)) return 1;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}

namespace {
// Right after the trace switch, before any other static object of the library.
LibraryGlobals g_Globals __attribute__((init_priority(102)));
}  // namespace

LibraryGlobals& Globals() {
    return g_Globals;
}
