// The "Language" section of a model data file: lines of section = primary, sub.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/language_section.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes form the language ID, low byte first, so 09 04 gives 0x0409.
    const uint16_t langId = static_cast<uint16_t>(data[0] | (data[1] << 8));
    // Starting with one empty line keeps back() valid before any newline arrives.
    std::vector<std::wstring> lines(1);
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<wchar_t>(data[i]));
        }
    }
    const auto entries = ParseLanguageList(lines);
    const std::wstring chosen = ChooseLanguageSection(entries, langId);
    // Whatever the ID, a list with entries must yield a section name, and an empty list must yield
    // none.
    if (entries.empty() != chosen.empty()) __builtin_trap();
    return 0;
}
