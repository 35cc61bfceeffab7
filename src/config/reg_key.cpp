/*
 * Wraps registry calls around one owned handle: Open replaces it, and the reads, writes,
 * enumerations and deletions check IsOpen before they touch the registry. Failures come back as a
 * default, an empty result or false, so a caller cannot tell a missing value from a closed key. No
 * method keeps value data between calls.
 */
#include "config/reg_key.h"

#include "config/registry_names.h"

bool CRegKey::Open(HKEY root, const std::wstring& subKey, bool create, REGSAM access) {
    // The old key and flag go before the attempt, so a failed Open leaves the object closed
    // instead of still on its previous key.
    m_hKey.reset();
    m_bCreated = false;
    LONG result;
    if (create) {
        DWORD disposition = 0;
        result = RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 access == 0 ? KEY_ALL_ACCESS : access, nullptr, m_hKey.put(),
                                 &disposition);
        m_bCreated = result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
    } else {
        result =
            RegOpenKeyExW(root, subKey.c_str(), 0, access == 0 ? KEY_READ : access, m_hKey.put());
    }
    if (result != ERROR_SUCCESS) m_hKey.release();  // the out-parameter is not a key
    return IsOpen();
}

bool CRegKey::OpenMachine32(const std::wstring& subKey) {
    // The view flag matters in a 64-bit process, which would otherwise land in the 64-bit view of
    // the key.
    return Open(HKEY_LOCAL_MACHINE, subKey, false, KEY_READ | KEY_WOW64_32KEY);
}

DWORD CRegKey::ReadDword(const wchar_t* name, DWORD defaultValue) const {
    if (!IsOpen()) return defaultValue;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // Type and size are both checked, so a four-byte binary value or a string gives the default
    // instead of a misread number.
    if (RegQueryValueExW(m_hKey.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return defaultValue;
    }
    return value;
}

bool CRegKey::WriteDword(const wchar_t* name, DWORD value) const {
    return IsOpen() &&
           RegSetValueExW(m_hKey.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool CRegKey::WriteBinary(const wchar_t* name, const BYTE* data, DWORD size) const {
    return IsOpen() &&
           RegSetValueExW(m_hKey.get(), name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

bool CRegKey::WriteSz(const wchar_t* name, const std::wstring& value) const {
    // Counted in bytes with the terminating zero: "ab" is stored as 6 bytes.
    DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return IsOpen() &&
           RegSetValueExW(m_hKey.get(), name, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}

std::wstring CRegKey::ReadSz(const wchar_t* name, DWORD maxBytes) const {
    if (!IsOpen()) return {};
    DWORD type = 0;
    DWORD size = maxBytes;
    if (size == 0 &&
        RegQueryValueExW(m_hKey.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return {};
    }
    // One spare character so that a value stored without its zero still ends in one.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    // The spare character must not raise the caller's limit: with maxBytes 126 the buffer has 65
    // characters, the line above gives 128 bytes, and this puts it back to 126.
    if (maxBytes != 0 && size > maxBytes) size = maxBytes;
    if (RegQueryValueExW(m_hKey.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    // The text ends at the first zero, so stored terminators are dropped and anything after an
    // embedded zero is cut off.
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), size / sizeof(wchar_t)));
}

bool CRegKey::HasValue(const wchar_t* name) const {
    // With no type, data or size requested, the call only tests existence; a value of any type
    // counts, even an empty one.
    return IsOpen() && RegQueryValueExW(m_hKey.get(), name, nullptr, nullptr, nullptr, nullptr) ==
                           ERROR_SUCCESS;
}

bool CRegKey::DeleteValue(const wchar_t* name) const {
    return IsOpen() && RegDeleteValueW(m_hKey.get(), name) == ERROR_SUCCESS;
}

DWORD CRegKey::StatusSize() const {
    DWORD size = 0;
    if (!IsOpen() || RegQueryValueExW(m_hKey.get(), regnames::kStatus, nullptr, nullptr, nullptr,
                                      &size) != ERROR_SUCCESS) {
        return 0;
    }
    return size;
}

std::vector<BYTE> CRegKey::ReadStatus() const {
    DWORD size = StatusSize();
    if (size == 0) return {};
    std::vector<BYTE> bytes(size);
    // The value may change after its size was read: if it grew, the call fails and the result is
    // empty; if it shrank, the resize below trims the surplus.
    if (RegQueryValueExW(m_hKey.get(), regnames::kStatus, nullptr, nullptr, bytes.data(), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool CRegKey::EnumKey(DWORD index, std::wstring* name) const {
    if (!IsOpen()) return false;
    wchar_t buffer[256] = {};  // the registry's longest key name
    // Goes in as the buffer's capacity in characters, zero included, and comes back as the name's
    // length without the zero. Indexes start at 0 and shift when subkeys are deleted during a
    // walk.
    DWORD length = 256;
    if (RegEnumKeyExW(m_hKey.get(), index, buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    name->assign(buffer, length);
    return true;
}

bool CRegKey::EnumValue(DWORD index, std::wstring* name) const {
    if (!IsOpen()) return false;
    wchar_t buffer[16384] = {};  // the registry's longest value name
    DWORD length = 16384;
    if (RegEnumValueW(m_hKey.get(), index, buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    name->assign(buffer, length);
    return true;
}

bool CRegKey::DeleteSubKeyTree(const std::wstring& subKey) const {
    // An empty name would stand for the open key itself, so it is refused before the tree delete.
    return IsOpen() && !subKey.empty() &&
           RegDeleteTreeW(m_hKey.get(), subKey.c_str()) == ERROR_SUCCESS;
}
