// Waiting for a worker thread from a thread that owns windows: sent messages are answered
// while it waits, so that a worker (or another program) sending to those windows never waits
// for a thread that waits for it.
#pragma once

#include <windows.h>

// Waits up to ms for the handle, serving sent messages meanwhile; WAIT_OBJECT_0 when it was
// signalled, WAIT_TIMEOUT when the time ran out, WAIT_FAILED on a bad handle.
DWORD WaitServingSentMessages(HANDLE handle, DWORD ms);
