/*
 * Resolves the files and folders of a driver installation from private registry values and checks
 * some of them against the disk. The printer and driver names are passed on to each registry read,
 * and the driver name also forms the key.
 */
#include "config/driver_paths.h"

#include <windows.h>

#include "config/private_registry.h"
#include "config/registry_names.h"

namespace {
std::wstring DriverKey(const std::wstring& driverName) {
    return regnames::kDriverKeyPrefix + driverName;
}
}  // namespace

bool PathIsExistingFile(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FindProfilePath(const std::wstring& printerName, const std::wstring& driverName,
                             const std::wstring& modelID) {
    const std::wstring profile =
        GetPrivateRegString(printerName, driverName, DriverKey(driverName), regnames::kProfile);
    if (PathIsExistingFile(profile)) return profile;
    if (modelID.empty()) return {};
    // This fallback value is returned as read, without the existence check made on the first one.
    return GetPrivateRegString(printerName, driverName, regnames::kProfileKey, modelID);
}

std::wstring GetInstallPath(const std::wstring& printerName, const std::wstring& driverName) {
    std::wstring path =
        GetPrivateRegString(printerName, driverName, DriverKey(driverName), regnames::kInstallPath);
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    if (path.empty()) return {};
    const DWORD attr = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path
    // would pass the second test alone.
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return path + L"\\";
}

std::wstring ModulePathInInstallDir(const std::wstring& installPath, const std::wstring& name) {
    if (name.empty()) return {};
    return (installPath.empty() ? std::wstring(L".") : installPath) + name;
}
