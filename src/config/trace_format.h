// Pure formatting of trace lines; no platform calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "%04X;%04X;%5u:%02u.%03u; " followed by two blanks per nesting level.
std::wstring FormatTracePrefix(uint32_t processId, uint32_t threadId, uint32_t tickMs,
                               unsigned depth);

// Empty when there is nothing to dump (no data, length <= 0, empty label).
std::wstring FormatHexDump(const void* data, std::ptrdiff_t length, const wchar_t* label);
