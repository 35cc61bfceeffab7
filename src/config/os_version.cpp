/*
 * Reads the system version afresh on each call and reduces it to a platform flag.
 */
#include "config/os_version.h"

bool QueryOsVersion(OSVERSIONINFOW* info) {
    *info = OSVERSIONINFOW{};
    // GetVersionExW fails unless the size is filled in first.
    info->dwOSVersionInfoSize = sizeof(*info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExW(info) != FALSE;
#pragma GCC diagnostic pop
}

int DetectPlatformNT() {
    OSVERSIONINFOW info;
    if (!QueryOsVersion(&info)) return 1;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}
