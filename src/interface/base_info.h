// The process-wide printer information record: everything later calls need to find one
// printer's files and keys, filled from the names an export receives.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

class CBaseInfo {
  public:
    CBaseInfo() = default;
    ~CBaseInfo();
    CBaseInfo(const CBaseInfo&) = delete;
    CBaseInfo& operator=(const CBaseInfo&) = delete;

    // Resolves the names into the record; returns the validity. Null or empty paths are
    // looked up. *pbCreated (optional) learns whether a new target key was made and seeded.
    int SetPrinterInformation(const wchar_t* printerName, const wchar_t* driverName,
                              const wchar_t* portName, const wchar_t* modelID,
                              const wchar_t* datFileName, const wchar_t* resourceName,
                              int* pbCreated);

    // -1 not set; 0 names and data file set, no resource module; 1 complete.
    int IsEnablePrnInfo() const { return m_nValid; }

    const std::wstring& PrinterName() const { return m_strPrinterName; }
    const std::wstring& DriverName() const { return m_strDriverName; }
    const std::wstring& PortName() const { return m_strPortName; }
    const std::wstring& ModelID() const { return m_strModelID; }
    const std::wstring& DatFileName() const { return m_strDatFileName; }
    const std::wstring& ResourceName() const { return m_strResourceName; }
    const std::wstring& BmpResName() const { return m_strBmpResName; }
    const std::wstring& CurrentUserKey() const { return m_strCurrentUserKey; }
    const std::wstring& InstallPath() const { return m_strInstallPath; }
    const std::wstring& VroDriverKey() const { return m_strVroDriverKey; }
    const std::wstring& UtilityDllName() const { return m_strUtilityDllName; }

    // The status window and preferences dialog park their window-table section here.
    HANDLE WindowTableHandle() const { return m_hWindowTable.get(); }
    void SetWindowTableHandle(HANDLE h);

  protected:
    std::wstring m_strPrinterName;
    std::wstring m_strDriverName;
    std::wstring m_strPortName;
    std::wstring m_strModelID;
    std::wstring m_strDatFileName;
    std::wstring m_strResourceName;
    std::wstring m_strBmpResName;
    std::wstring m_strCurrentUserKey;
    std::wstring m_strInstallPath;
    std::wstring m_strVroDriverKey;
    std::wstring m_strUtilityDllName;
    UniqueHandle m_hWindowTable;
    int m_nValid = -1;
};
