#include "interface/export_guard.h"

namespace export_guard_detail {

void TraceThrown(const wchar_t* exportName, const char* what) noexcept {
    try {
        TraceScope trace(exportName);
        trace.Write(L"ERROR : exception : %hs\n", what != nullptr ? what : "");
    } catch (...) {
        // Not even the trace could be written: the failure result alone must do.
    }
}

}  // namespace export_guard_detail
