// Choosing the model data file's language section for a language ID. Plain C++.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LanguageEntry {
    std::wstring strSection;
    uint16_t wPrimary = 0;  // low 10 bits of a language ID
    uint16_t wSub = 0;      // upper 6 bits
};

// Lines "SECTION=primary,sub" of the "Language" section (hexadecimal; other characters
// ignored). Lines without "=" are skipped.
std::vector<LanguageEntry> ParseLanguageList(const std::vector<std::wstring>& lines);

// Exact match, else first primary match, else first English entry, else the first entry.
// Empty when the list is empty.
std::wstring ChooseLanguageSection(const std::vector<LanguageEntry>& entries, uint16_t langId);

constexpr uint16_t kPrimaryEnglish = 9;
constexpr uint16_t kFallbackLangId = 1033;
