// Runs one remote procedure call and turns the exception the RPC run time raises for a failed
// call into a status code. GCC has no structured exception handling, so a vectored handler is
// armed around the call only.
#pragma once

#include <functional>

// True when the call returned; otherwise *pdwStatus holds the raised code.
bool CallRpcGuarded(const std::function<void()>& call, unsigned long* pdwStatus);
