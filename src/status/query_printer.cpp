/*
 * Resolves a printer name, step by step, into what a query needs to know about that printer. Each
 * step reads what earlier ones stored: the model lookup needs the driver name and its registry
 * key, and the data file and resource lookups need the model ID as well. Prepare runs the steps in
 * that order and stops at the first failure; a caller that runs them itself has to keep the same
 * order.
 */
#include "status/query_printer.h"

#include <winspool.h>

#include "config/driver_paths.h"
#include "config/install_data_module.h"
#include "config/printer_handle.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/res_path.h"
#include "config/trace_scope.h"
#include "status/query_records.h"

CQueryPrinter::~CQueryPrinter() {
    // A binding that was there before the call belongs to someone else and stays.
    if (m_bBoundInstallData) CInstallDataModule::Instance().Unbind();
}

int CQueryPrinter::BindInstallData() {
    CInstallDataModule& module = CInstallDataModule::Instance();
    // Read before Bind, because afterwards a redirection made here looks the same as one that was
    // already there.
    const bool before = module.IsRedirected();
    if (module.Bind(CInstallDataModule::kByPrinterName, m_strPrinterName) == -1) {
        return kQueryNoInstallData;
    }
    m_bBoundInstallData = !before && module.IsRedirected();
    return kQueryOk;
}

int CQueryPrinter::ResolveDriver() {
    m_strDriverName.clear();
    m_strPortName.clear();
    UniquePrinter printer = OpenPrinterForUse(m_strPrinterName);
    if (!printer) return kQueryNoDriver;
    const std::vector<BYTE> buffer = GetPrinterInfo2(printer.get());
    if (buffer.empty()) return kQueryNoDriver;
    // The strings of PRINTER_INFO_2W lie inside buffer, so they are copied into members while it
    // is still alive.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    if (info->pDriverName != nullptr) m_strDriverName = info->pDriverName;
    if (info->pPortName != nullptr) m_strPortName = info->pPortName;
    if (m_strDriverName.empty()) return kQueryNoDriver;
    m_strCommonKey = regnames::kDriverKeyPrefix + m_strDriverName;
    return kQueryOk;
}

int CQueryPrinter::ResolveModelID() {
    m_strModelID =
        GetPrivateRegString(m_strPrinterName, m_strDriverName, m_strCommonKey, regnames::kModelID);
    return m_strModelID.empty() ? kQueryNoModelID : kQueryOk;
}

int CQueryPrinter::ResolveDataFile() {
    m_strDatFile = FindProfilePath(m_strPrinterName, m_strDriverName, m_strModelID);
    return m_strDatFile.empty() ? kQueryNoDataFile : kQueryOk;
}

int CQueryPrinter::LoadResourceModule() {
    m_hResModule.reset();
    // Prepare has already filled the path; a caller that runs the steps itself gets the lookup
    // here.
    if (m_strResPath.empty())
        GetResPath(&m_strResPath, m_strDriverName, m_strModelID, m_strPrinterName);
    if (m_strResPath.empty()) return kQueryNoResource;
    // Loaded as data: no code of the module runs and its imports are not resolved, so the handle
    // serves for resources and not for calls.
    m_hResModule.reset(LoadLibraryExW(m_strResPath.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    return m_hResModule ? kQueryOk : kQueryNoResource;
}

int CQueryPrinter::Prepare(TraceScope& trace, bool needDataFile, bool needResource) {
    int result = BindInstallData();
    if (result != kQueryOk) return result;
    result = ResolveDriver();
    // Traced before the result is checked, so that a failed step also leaves its value in the
    // trace.
    trace.Write(L"csDrv = %ls\n", m_strDriverName.c_str());
    if (result != kQueryOk) return result;
    result = ResolveModelID();
    trace.Write(L"csMdlId = %ls\n", m_strModelID.c_str());
    if (result != kQueryOk) return result;
    if (needDataFile) {
        result = ResolveDataFile();
        trace.Write(L"DatFile = %ls\n", m_strDatFile.c_str());
        if (result != kQueryOk) return result;
    }
    if (needResource) {
        GetResPath(&m_strResPath, m_strDriverName, m_strModelID, m_strPrinterName);
        trace.Write(L"csResPath = %ls\n", m_strResPath.c_str());
        result = LoadResourceModule();
        if (result != kQueryOk) return result;
    }
    return kQueryOk;
}
