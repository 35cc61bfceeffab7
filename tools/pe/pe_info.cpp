#include "pe_info.h"

namespace {
const IMAGE_DATA_DIRECTORY* Directory(HMODULE module, int index) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY* dir = &nt->OptionalHeader.DataDirectory[index];
    return dir->VirtualAddress != 0 ? dir : nullptr;
}
}  // namespace

std::vector<std::string> ModuleExportNames(HMODULE module) {
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY* dir = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (dir == nullptr) return names;
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir->VirtualAddress);
    auto* rvas = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i) {
        names.emplace_back(reinterpret_cast<const char*>(base + rvas[i]));
    }
    return names;
}

std::vector<std::string> ModuleImportNames(HMODULE module) {
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY* dir = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (dir == nullptr) return names;
    auto* base = reinterpret_cast<const BYTE*>(module);
    for (auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir->VirtualAddress);
         desc->Name != 0; ++desc) {
        names.emplace_back(reinterpret_cast<const char*>(base + desc->Name));
    }
    return names;
}
