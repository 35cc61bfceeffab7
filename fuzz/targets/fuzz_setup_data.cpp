// Setup data files from the driver package: sections, fields, quotes, conditions, expansion.
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

#include "config/setup_data_parser.h"

namespace {
bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetupEnvironment env;
    env.strDriverDir = L"C:\\drivers\\x64\\3";
    env.strSystemDir = L"C:\\windows\\system32";
    CDatReader reader(env);
    const bool usable = reader.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (usable != reader.IsUsable()) __builtin_trap();
    // A look-up answers with an entry of the alias that first declared the key path, and of
    // the value name asked for.
    for (const auto& path : reader.RegPaths()) {
        const RegPathEntry* first = nullptr;
        for (const auto& p : reader.RegPaths()) {
            if (SameNoCase(p.strKeyPath, path.strKeyPath)) {
                first = &p;
                break;
            }
        }
        for (const auto& entry : reader.RegEnters()) {
            const RegEnterEntry* found = reader.Find(path.strKeyPath, entry.strValueName);
            if (found == nullptr) continue;
            if (!SameNoCase(found->strAlias, first->strAlias)) __builtin_trap();
            if (!SameNoCase(found->strValueName, entry.strValueName)) __builtin_trap();
        }
    }
    return 0;
}
