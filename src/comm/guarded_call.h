// Calls into foreign modules (the communication library) that may fault. An access violation
// inside the call is caught at the call and reported instead of ending the process.
#pragma once

#include <windows.h>

#include <utility>

namespace guarded_call_detail {
// Runs fn(context); returns false when an access violation ended it early.
bool RunGuarded(void (*fn)(void*), void* context);
}  // namespace guarded_call_detail

// Runs f() and returns its result, or faultResult when the call faulted. The callee's own
// clean-up is skipped on a fault, so only wrap calls into modules we do not own.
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
