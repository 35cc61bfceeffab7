/*
 * Walks the format once, copying plain characters and swapping each conversion for the next
 * argument. The conversion letter does not matter, so numbers must arrive already turned into
 * text, in the order of the conversions.
 */
#include "status/message_format.h"

#include <cwchar>
#include <cwctype>

std::wstring FillFormat(const std::wstring& format, const std::vector<std::wstring>& args) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        // Flags, width, precision and length modifiers, then the conversion letter.
        size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ #0123456789.lhI", format[j]) != nullptr) ++j;
        // Without a letter the percent sign is plain text: "50%)" comes out unchanged.
        if (j >= format.size() || !std::iswalpha(format[j])) {
            out += format[i];
            continue;
        }
        if (next < args.size()) out += args[next];
        ++next;
        i = j;
    }
    return out;
}
