/*
 * Translates between calls and their names through one table indexed by SimOp, so the table must
 * keep the order of the enum.
 */
#include "scenario.h"

namespace {
const char* const kOpNames[kSimOpCount] = {
    "QXInitialize",   "QXRelease",       "QXGetAvailableChannel", "QXGetDeviceID",
    "QXOpenChannel",  "QXCloseChannel",  "QXGetStatus",           "QXSend",
    "QXReceive",      "QXReceiveCancel", "QXSetOption",           "QXGetOption",
    "QXGetEnvInfo",   "InstallWAgent",   "StartWAgent",           "CheckWAgent",
    "UninstallWAgent"};
}  // namespace

const char* SimOpName(SimOp op) {
    // SimOp::Count and values outside the enum give "?" instead of reading past the table.
    int index = static_cast<int>(op);
    return index >= 0 && index < kSimOpCount ? kOpNames[index] : "?";
}

bool SimOpFromName(std::string_view name, SimOp& op) {
    for (int i = 0; i < kSimOpCount; ++i) {
        // Letter case is ignored, so "qxsend" finds QXSend.
        if (simtext::EqualsNoCase(name, kOpNames[i])) {
            op = static_cast<SimOp>(i);
            return true;
        }
    }
    return false;
}
