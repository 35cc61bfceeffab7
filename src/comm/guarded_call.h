// Calls into foreign modules (the communication library) that may fault. A hardware fault
// inside the call (access violation, division by zero, illegal or privileged instruction,
// in-page error, stack overflow) is caught at the call and reported instead of ending the
// process. The frame is a real exception frame: faults the module handles itself never reach it.
#pragma once

#include <windows.h>

#include <utility>

namespace guarded_call_detail {
// Runs fn(context); returns false when a hardware fault ended it (its code in *code).
bool RunGuarded(void (*fn)(void*), void* context, unsigned long* code = nullptr);
}  // namespace guarded_call_detail

// Runs f() and returns its result, or faultResult when the call faulted. C++ exceptions pass
// through unchanged.
template <typename F>
int GuardedCall(F&& f, int faultResult) {
    struct Frame {
        F* pf;
        int result;
    } frame{&f, faultResult};
    auto thunk = [](void* p) {
        auto* fr = static_cast<Frame*>(p);
        fr->result = (*fr->pf)();
    };
    if (!guarded_call_detail::RunGuarded(thunk, &frame)) return faultResult;
    return frame.result;
}
