// One ink query at a time across all processes, through the named mutex "VROPIC_MUTEX_QXAPI".
#pragma once

#include <windows.h>

// 1 when the guard was taken for the thread, 0 when another user holds it.
int LockQxApiUse(DWORD threadId);
// Releases the guard; only its owner's thread id does.
void UnlockQxApiUse(DWORD threadId);
