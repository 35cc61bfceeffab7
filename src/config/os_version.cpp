#include "config/os_version.h"

bool QueryOsVersion(OSVERSIONINFOW* info) {
    *info = OSVERSIONINFOW{};
    info->dwOSVersionInfoSize = sizeof(*info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExW(info) != FALSE;
#pragma GCC diagnostic pop
}
