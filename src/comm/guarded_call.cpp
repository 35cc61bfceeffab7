/*
 * Runs a callback through kv_seh_run, where a non-zero return means completion, and otherwise
 * reports the caught code.
 */
#include "comm/guarded_call.h"

#include "comm/seh_frame.h"

namespace guarded_call_detail {

bool RunGuarded(void (*fn)(void*), void* context, unsigned long* code) {
    unsigned long caught = 0;
    const bool completed = kv_seh_run(fn, context, &caught) != 0;
    if (code != nullptr) *code = completed ? 0 : caught;
    return completed;
}

}  // namespace guarded_call_detail
