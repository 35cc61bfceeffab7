// The ordering-service key of a driver under the local machine ("software\KORVA\<driver>
// IO_URL"): opened through the install-data redirection first and in the 32-bit view when that
// fails.
#pragma once

#include <windows.h>

#include <string>

#include "config/redirect_reg_key.h"
#include "config/reg_key.h"

class CIoUrlKey {
  public:
    explicit CIoUrlKey(const std::wstring& driverName);
    bool IsOpen() const { return m_Key.IsOpen() || m_Key32.IsOpen(); }
    DWORD ReadDword(const wchar_t* name, DWORD defaultValue) const;
    // At most maxChars characters; empty when missing.
    std::wstring ReadSz(const wchar_t* name, size_t maxChars = 260) const;

  private:
    CRedirectRegKey m_Key;
    CRegKey m_Key32;
};
