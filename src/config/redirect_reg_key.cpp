/*
 * Routes reads by one piece of state: a non-null m_hRedirected sends them to the install-data
 * module, a null one to m_Key. Open picks the route and closes the earlier key first, so the two
 * are not open together. Switching the redirection later does not reroute a key that is already
 * open.
 */
#include "config/redirect_reg_key.h"

#include <vector>

#include "config/install_data_module.h"

bool CRedirectRegKey::Open(HKEY root, const std::wstring& subKey, REGSAM access) {
    Close();
    const REGSAM rights = access == 0 ? KEY_READ : access;
    CInstallDataModule& module = CInstallDataModule::Instance();
    if (root == HKEY_LOCAL_MACHINE && module.IsRedirected()) {
        HKEY key = nullptr;
        // There is no fallback to the registry: when the module cannot open the key, this object
        // stays closed.
        if (module.OpenKey(root, subKey.c_str(), rights, &key) != ERROR_SUCCESS) return false;
        m_hRedirected = key;
        return key != nullptr;
    }
    return m_Key.Open(root, subKey, false, rights);
}

void CRedirectRegKey::Close() {
    if (m_hRedirected != nullptr) {
        CInstallDataModule::Instance().CloseKey(m_hRedirected);
        m_hRedirected = nullptr;
    }
    m_Key.Close();
}

DWORD CRedirectRegKey::ReadDword(const wchar_t* name, DWORD defaultValue) const {
    if (m_hRedirected == nullptr) return m_Key.ReadDword(name, defaultValue);
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The query returns no type, so size alone decides: anything but four bytes gives the default.
    if (CInstallDataModule::Instance().QueryValue(
            m_hRedirected, name, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        size != sizeof(value)) {
        return defaultValue;
    }
    return value;
}

std::wstring CRedirectRegKey::ReadSz(const wchar_t* name) const {
    if (m_hRedirected == nullptr) return m_Key.ReadSz(name);
    const CInstallDataModule& module = CInstallDataModule::Instance();
    DWORD size = 0;
    if (module.QueryValue(m_hRedirected, name, nullptr, &size) != ERROR_SUCCESS || size == 0) {
        return {};
    }
    // Of the two extra characters, one makes up for an odd byte count and the other is held back
    // from the query as a final zero.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    if (module.QueryValue(m_hRedirected, name, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), size / sizeof(wchar_t)));
}
