// Loads a module the way a host does and prints its export table and imported DLLs.
#include <windows.h>

#include <cstdio>

#include "pe_info.h"

// Exit codes: 2 for a missing argument, 1 when the module cannot be loaded, otherwise 0, even if
// an export is reported as MISSING.
int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: kvexports <module.dll>\n");
        return 2;
    }
    // A normal load also resolves the module's imports and runs its DllMain, so a missing
    // dependency already fails here.
    HMODULE module = LoadLibraryW(argv[1]);
    if (module == nullptr) {
        std::fwprintf(stderr, L"kvexports: cannot load %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    auto exports = ModuleExportNames(module);
    std::printf("%ls: %zu exports\n", argv[1], exports.size());
    int n = 0;
    for (const auto& name : exports) {
        // Looks up each listed name through the loader as well.
        FARPROC proc = GetProcAddress(module, name.c_str());
        std::printf("  %2d  %-26s %s\n", ++n, name.c_str(), proc != nullptr ? "found" : "MISSING");
    }
    std::printf("imports:");
    for (const auto& name : ModuleImportNames(module)) std::printf(" %s", name.c_str());
    std::printf("\n");
    FreeLibrary(module);
    return 0;
}
