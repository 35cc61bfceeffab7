// Key object for machine keys that the install-data module may redirect: while the
// redirection is on, opening and reading HKEY_LOCAL_MACHINE keys go through the module;
// otherwise, and for other roots, through the registry.
#pragma once

#include <windows.h>

#include <string>

#include "config/reg_key.h"

class CRedirectRegKey {
  public:
    CRedirectRegKey() = default;
    ~CRedirectRegKey() { Close(); }
    CRedirectRegKey(const CRedirectRegKey&) = delete;
    CRedirectRegKey& operator=(const CRedirectRegKey&) = delete;

    // Access 0 means read access.
    bool Open(HKEY root, const std::wstring& subKey, REGSAM access = 0);
    void Close();
    bool IsOpen() const { return m_hRedirected != nullptr || m_Key.IsOpen(); }
    bool IsRedirected() const { return m_hRedirected != nullptr; }

    DWORD ReadDword(const wchar_t* name, DWORD defaultValue) const;
    std::wstring ReadSz(const wchar_t* name) const;

  private:
    CRegKey m_Key;
    HKEY m_hRedirected = nullptr;  // a key of the install-data module, closed through it
};
