// The registry key object every part of the library uses: reads fall back to the caller's
// default, and nothing happens on a key that is not open. Closes its key when destroyed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "config/win_handles.h"

class CRegKey {
  public:
    CRegKey() = default;

    // Access 0 means all access when creating and read access when opening. Create makes a
    // non-volatile key and any missing parents; open never creates.
    bool Open(HKEY root, const std::wstring& subKey, bool create, REGSAM access = 0);
    // Machine key, read access in the 32-bit registry view.
    bool OpenMachine32(const std::wstring& subKey);
    void Close() { m_hKey.reset(); }

    bool IsOpen() const { return m_hKey.valid(); }
    HKEY Handle() const { return m_hKey.get(); }
    // True when the last Open created the key rather than finding it.
    bool WasCreated() const { return m_bCreated; }

    DWORD ReadDword(const wchar_t* name, DWORD defaultValue) const;
    DWORD ReadDword(const wchar_t* name) const { return ReadDword(name, static_cast<DWORD>(-1)); }
    bool WriteDword(const wchar_t* name, DWORD value) const;
    bool WriteBinary(const wchar_t* name, const BYTE* data, DWORD size) const;
    // Written with its terminating zero.
    bool WriteSz(const wchar_t* name, const std::wstring& value) const;
    // With maxBytes 0 the size is asked first; otherwise a value larger than maxBytes is not
    // read. Empty when missing or not a string.
    std::wstring ReadSz(const wchar_t* name, DWORD maxBytes = 0) const;
    bool HasValue(const wchar_t* name) const;
    bool DeleteValue(const wchar_t* name) const;

    // The "Status" value: its size (0 when missing), or a copy of its bytes.
    DWORD StatusSize() const;
    std::vector<BYTE> ReadStatus() const;

    // Name of the index-th subkey or value; false when the enumeration ends.
    bool EnumKey(DWORD index, std::wstring* name) const;
    bool EnumValue(DWORD index, std::wstring* name) const;
    // Deletes the subkey with all its subkeys, depth-first.
    bool DeleteSubKeyTree(const std::wstring& subKey) const;

  private:
    UniqueHKey m_hKey;
    bool m_bCreated = false;
};
