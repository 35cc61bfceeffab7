// Notification items of a model section: lines "ITEMnnn=value". Pure text, no platform calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NotifyItem {
    std::wstring strName;  // the three digits, e.g. "012"
    uint32_t dwValue = 0;  // the decimal number after "="
};

// Walks the section's lines (separated by zeros or line feeds); a line is an item when it
// contains "ITEM", three decimal digits and "=". Stops after maxItems items.
std::vector<NotifyItem> ParseNotifyItems(std::wstring_view section, unsigned maxItems);
