/*
 * Parses the language list of a model data file and picks the section that suits a language ID
 * best. Parsing keeps the order of the lines, and the choice depends on it, because the first
 * match wins at each step.
 */
#include "config/language_section.h"

namespace {

uint32_t ParseHexIgnoringOthers(const std::wstring& text) {
    uint32_t value = 0;
    for (wchar_t c : text) {
        int digit = -1;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        // Other characters are passed over without ending the number, so "0x0409" gives 0x409.
        // Beyond eight digits the leading ones are shifted out.
        if (digit >= 0) value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<LanguageEntry> ParseLanguageList(const std::vector<std::wstring>& lines) {
    std::vector<LanguageEntry> entries;
    for (const auto& line : lines) {
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        LanguageEntry entry;
        entry.strSection = Trim(line.substr(0, eq));
        if (entry.strSection.empty()) continue;
        const std::wstring value = line.substr(eq + 1);
        const size_t comma = value.find(L',');
        // Without a comma the whole value is the primary part and wSub stays 0.
        entry.wPrimary = static_cast<uint16_t>(ParseHexIgnoringOthers(value.substr(0, comma)));
        if (comma != std::wstring::npos) {
            entry.wSub = static_cast<uint16_t>(ParseHexIgnoringOthers(value.substr(comma + 1)));
        }
        entries.push_back(entry);
    }
    return entries;
}

std::wstring ChooseLanguageSection(const std::vector<LanguageEntry>& entries, uint16_t langId) {
    if (entries.empty()) return {};
    // Splits the ID as the platform builds it: 1033 is 0x409, which gives primary 9 and sub 1.
    const uint16_t primary = langId & 0x3FF;
    const uint16_t sub = langId >> 10;
    for (const auto& e : entries) {
        if (e.wPrimary == primary && e.wSub == sub) return e.strSection;
    }
    // Each weaker rule gets its own pass, so that an early loose match cannot hide a better one
    // further down.
    for (const auto& e : entries) {
        if (e.wPrimary == primary) return e.strSection;
    }
    for (const auto& e : entries) {
        if (e.wPrimary == kPrimaryEnglish) return e.strSection;
    }
    return entries.front().strSection;
}
