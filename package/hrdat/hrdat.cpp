// Install-data module of the sample driver package. Machine-key reads of the status monitor
// come through here while it is bound: ordinal 4 opens a key, 11 reads a value, 7 closes a
// key, all on HKEY_LOCAL_MACHINE. The other ordinals are reserved and report an error.
#include <windows.h>

#include <string>

namespace {

// The module's own store of install values: HKEY_LOCAL_MACHINE itself, or the key below it that
// the loading process names in KV_HRDAT_ROOT, so that a caller can tell the module's answers
// from the registry's.
std::wstring StoreKey(LPCWSTR subKey) {
    wchar_t root[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"KV_HRDAT_ROOT", root, MAX_PATH);
    std::wstring path = length > 0 && length < MAX_PATH ? root : L"";
    if (subKey != nullptr && subKey[0] != L'\0') {
        if (!path.empty()) path += L'\\';
        path += subKey;
    }
    return path;
}

bool IsPredefinedKey(HKEY key) {
    // Predefined roots are the sign-extended 32-bit values 0x80000000 and up.
    const LONG_PTR value = reinterpret_cast<LONG_PTR>(key);
    return value >= static_cast<LONG>(0x80000000u) && value <= static_cast<LONG>(0x800000FFu);
}

}  // namespace

extern "C" {

// Keys below HKEY_LOCAL_MACHINE only: the root itself, or a key this module opened.
LONG WINAPI HrOpenKey(HKEY root, LPCWSTR subKey, DWORD reserved, REGSAM access, PHKEY key) {
    if (key == nullptr) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    if (root == nullptr || (IsPredefinedKey(root) && root != HKEY_LOCAL_MACHINE)) {
        return ERROR_ACCESS_DENIED;
    }
    if (root == HKEY_LOCAL_MACHINE) {
        const std::wstring path = StoreKey(subKey);
        return RegOpenKeyExW(root, path.empty() ? nullptr : path.c_str(), reserved, access, key);
    }
    return RegOpenKeyExW(root, subKey, reserved, access, key);
}

LONG WINAPI HrQueryValue(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
    if (key == nullptr || IsPredefinedKey(key)) return ERROR_INVALID_HANDLE;
    return RegQueryValueExW(key, name, reserved, type, data, size);
}

LONG WINAPI HrCloseKey(HKEY key) {
    if (key == nullptr || IsPredefinedKey(key)) return ERROR_INVALID_HANDLE;
    return RegCloseKey(key);
}

LONG WINAPI HrReserved() {
    return ERROR_CALL_NOT_IMPLEMENTED;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

}  // extern "C"
