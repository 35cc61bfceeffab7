// One field of an IEEE 1284 device ID ("MFG:...;CMD:...;MDL:...;"). Plain C++.
#pragma once

#include <string_view>

// The value of the field named key (without its colon) up to the next ';' or the end; empty
// when the field is missing. A key only counts at the start or after a ';' (blanks skipped).
inline std::wstring_view DeviceIdField(std::wstring_view id, std::wstring_view key) {
    size_t pos = 0;
    while (pos < id.size()) {
        while (pos < id.size() && id[pos] == L' ') ++pos;
        size_t end = id.find(L';', pos);
        if (end == std::wstring_view::npos) end = id.size();
        std::wstring_view field = id.substr(pos, end - pos);
        if (field.size() > key.size() && field.substr(0, key.size()) == key &&
            field[key.size()] == L':')
            return field.substr(key.size() + 1);
        pos = end + 1;
    }
    return {};
}
