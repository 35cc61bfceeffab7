// The common preparation of the ink and capability queries: the printer a caller names,
// resolved to its driver, model, data file and resource module for one call.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

class TraceScope;

class CQueryPrinter {
  public:
    explicit CQueryPrinter(std::wstring printerName) : m_strPrinterName(std::move(printerName)) {}
    // Frees the resource module and ends an install-data binding that this call made.
    ~CQueryPrinter();
    CQueryPrinter(const CQueryPrinter&) = delete;
    CQueryPrinter& operator=(const CQueryPrinter&) = delete;

    // Install-data module, driver, model ID, then the data file and the resource module when
    // asked for. 0, or the result code of the first step that failed.
    int Prepare(TraceScope& trace, bool needDataFile, bool needResource);

    // The steps of Prepare, for queries that trace them their own way.
    int BindInstallData();
    int ResolveDriver();
    int ResolveModelID();
    int ResolveDataFile();
    int LoadResourceModule();

    const std::wstring& PrinterName() const { return m_strPrinterName; }
    const std::wstring& DriverName() const { return m_strDriverName; }
    const std::wstring& PortName() const { return m_strPortName; }
    const std::wstring& ModelID() const { return m_strModelID; }
    const std::wstring& DatFile() const { return m_strDatFile; }
    const std::wstring& ResPath() const { return m_strResPath; }
    // "software\KORVA\VRO3\Driver\" + driver name.
    const std::wstring& CommonKey() const { return m_strCommonKey; }
    HMODULE ResModule() const { return m_hResModule.get(); }

  private:
    std::wstring m_strPrinterName;
    std::wstring m_strDriverName;
    std::wstring m_strPortName;
    std::wstring m_strModelID;
    std::wstring m_strDatFile;
    std::wstring m_strResPath;
    std::wstring m_strCommonKey;
    bool m_bBoundInstallData = false;
    UniqueModule m_hResModule;
};
