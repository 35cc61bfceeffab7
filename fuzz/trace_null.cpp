// The trace is a Windows service tool; natively it does nothing.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "config/trace_scope.h"

TraceScope::TraceScope(const wchar_t*) {}
TraceScope::~TraceScope() {}
void TraceScope::Write(const wchar_t*, ...) {}
void TraceScope::Dump(const void*, std::ptrdiff_t, const wchar_t*) {}
bool TraceScope::Enabled() {
    return false;
}
void TraceScope::WriteText(const std::wstring&) {}
