// Install-data module of the sample driver package. Machine-key reads of the status monitor
// come through here while it is bound: ordinal 4 opens a key, 11 reads a value, 7 closes a
// key, all on HKEY_LOCAL_MACHINE. The other ordinals are reserved and report an error.
#include <windows.h>

namespace {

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
