// The frame of every export: nothing thrown inside an export reaches the host. Whatever is
// thrown becomes the export's documented failure result and one trace line.
//
//   int PrSomething(...) {
//       return GuardExport(L"PrSomething()", kFailure, [&] { return Something(...); });
//   }
#pragma once

#include <exception>
#include <utility>

#include "config/trace_scope.h"

namespace export_guard_detail {
// Writes the trace line; never throws.
void TraceThrown(const wchar_t* exportName, const char* what) noexcept;
}  // namespace export_guard_detail

template <typename R, typename F>
R GuardExport(const wchar_t* exportName, R failure, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (const std::exception& e) {
        export_guard_detail::TraceThrown(exportName, e.what());
    } catch (...) {
        export_guard_detail::TraceThrown(exportName, "unknown");
    }
    return failure;
}

// For exports without a result.
template <typename F>
void GuardExportVoid(const wchar_t* exportName, F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        export_guard_detail::TraceThrown(exportName, e.what());
    } catch (...) {
        export_guard_detail::TraceThrown(exportName, "unknown");
    }
}
