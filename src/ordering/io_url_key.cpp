/*
 * Opens a driver's key once in the constructor and answers value reads from whichever of two key
 * objects opened.
 */
#include "ordering/io_url_key.h"

#include "config/registry_names.h"

CIoUrlKey::CIoUrlKey(const std::wstring& driverName) {
    const std::wstring path = regnames::kModelKeyPrefix + driverName + regnames::kIoUrlSuffix;
    // The second key is tried only when the first fails, so m_Key.IsOpen() is enough to pick the
    // reader later.
    if (!m_Key.Open(HKEY_LOCAL_MACHINE, path)) m_Key32.OpenMachine32(path);
}

DWORD CIoUrlKey::ReadDword(const wchar_t* name, DWORD defaultValue) const {
    return m_Key.IsOpen() ? m_Key.ReadDword(name, defaultValue)
                          : m_Key32.ReadDword(name, defaultValue);
}

std::wstring CIoUrlKey::ReadSz(const wchar_t* name, size_t maxChars) const {
    std::wstring value = m_Key.IsOpen() ? m_Key.ReadSz(name) : m_Key32.ReadSz(name);
    // Longer values are cut, not refused: with a limit of 260, a 300-character value comes back as
    // its first 260.
    if (value.size() > maxChars) value.resize(maxChars);
    return value;
}
