/*
 * Extracts numbered items from raw section text in one pass. Each line is cut out as a view,
 * searched for the item pattern and copied into the result only when it matches, so other lines
 * and empty ones drop out.
 */
#include "config/notify_items.h"

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Leading decimal digits after optional blanks; stops before overflowing 32 bits.
uint32_t LeadingNumber(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - L'0');
        // A larger number is clamped to UINT32_MAX; text without digits gives 0.
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

bool ParseItemLine(std::wstring_view line, NotifyItem* item) {
    // A failed match moves on by one character, so "ITEMITEM012=34" still gives name "012" and
    // value 34.
    for (size_t pos = line.find(L"ITEM"); pos != std::wstring_view::npos;
         pos = line.find(L"ITEM", pos + 1)) {
        std::wstring_view rest = line.substr(pos + 4);
        if (rest.size() >= 4 && IsDigit(rest[0]) && IsDigit(rest[1]) && IsDigit(rest[2]) &&
            rest[3] == L'=') {
            item->strName.assign(rest.substr(0, 3));
            item->dwValue = LeadingNumber(rest.substr(4));
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<NotifyItem> ParseNotifyItems(std::wstring_view section, unsigned maxItems) {
    std::vector<NotifyItem> items;
    size_t start = 0;
    while (start < section.size() && items.size() < maxItems) {
        // The explicit length 2 is needed because the set of separators itself begins with a zero.
        size_t end = section.find_first_of(std::wstring_view(L"\0\n", 2), start);
        if (end == std::wstring_view::npos) end = section.size();
        NotifyItem item;
        if (ParseItemLine(section.substr(start, end - start), &item)) items.push_back(item);
        start = end + 1;
    }
    return items;
}
