// The running system's version, as the platform reports it to this program.
#pragma once

#include <windows.h>

// False when the platform does not answer; *info is zeroed then.
bool QueryOsVersion(OSVERSIONINFOW* info);

// 1 on the NT platform family (also when the platform does not answer), else 0.
int DetectPlatformNT();
