#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Names in the export directory of a module mapped by LoadLibrary.
std::vector<std::string> ModuleExportNames(HMODULE module);
// DLL names in the import directory of a module mapped by LoadLibrary.
std::vector<std::string> ModuleImportNames(HMODULE module);
