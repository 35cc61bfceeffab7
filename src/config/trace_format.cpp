/*
 * Builds the text of trace lines from values passed in, reading no clock or thread state itself.
 * One function makes the prefix that starts a line, the other a labelled row of hex bytes that
 * brings its own line end.
 */
#include "config/trace_format.h"

#include <cwchar>

std::wstring FormatTracePrefix(uint32_t processId, uint32_t threadId, uint32_t tickMs,
                               unsigned depth) {
    // Even the largest tick gives 71582 minutes, five digits, so the text needs at most 32
    // characters.
    wchar_t buf[64];
    const unsigned minutes = tickMs / 60000u;
    const unsigned seconds = (tickMs / 1000u) % 60u;
    const unsigned millis = tickMs % 1000u;
    // A tick of 125430 is shown as 2:05.430, the minutes padded to five places.
    std::swprintf(buf, sizeof(buf) / sizeof(buf[0]), L"%04X;%04X;%5u:%02u.%03u; ",
                  static_cast<unsigned>(processId), static_cast<unsigned>(threadId), minutes,
                  seconds, millis);
    std::wstring prefix(buf);
    prefix.append(static_cast<size_t>(depth) * 2, L' ');
    return prefix;
}

std::wstring FormatHexDump(const void* data, std::ptrdiff_t length, const wchar_t* label) {
    if (data == nullptr || length <= 0 || label == nullptr || label[0] == L'\0') return {};
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::wstring text(label);
    text.reserve(text.size() + static_cast<size_t>(length) * 3 + 1);
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        if (i > 0) text.push_back(L' ');
        // High half first, so byte 10 appears as 0A.
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    text.push_back(L'\n');
    return text;
}
