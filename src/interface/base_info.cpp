/*
 * Fills the record of one printer in steps that depend on each other: the four names, the
 * install-data binding, the data file, the resource module, then the paths and keys derived from
 * them. m_nValid follows the progress, from -1 through 0 to 1, and is what the fill returns. The
 * record also owns the window-table section handle, which a new fill leaves alone.
 */
#include "interface/base_info.h"

#include "config/current_user_key.h"
#include "config/driver_paths.h"
#include "config/install_data_module.h"
#include "config/model_data_file.h"
#include "config/registry_names.h"
#include "config/res_path.h"
#include "config/trace_scope.h"

namespace {
bool IsEmpty(const wchar_t* text) {
    return text == nullptr || text[0] == L'\0';
}
}  // namespace

CBaseInfo::~CBaseInfo() {
    SetWindowTableHandle(nullptr);
    CInstallDataModule::Instance().Unbind();
}

void CBaseInfo::SetWindowTableHandle(HANDLE h) {
    // Takes ownership of h. Passing the handle already held must do nothing, since reset() would
    // close it and keep the dead value.
    if (h != m_hWindowTable.get()) m_hWindowTable.reset(h);
}

int CBaseInfo::SetPrinterInformation(const wchar_t* printerName, const wchar_t* driverName,
                                     const wchar_t* portName, const wchar_t* modelID,
                                     const wchar_t* datFileName, const wchar_t* resourceName,
                                     int* pbCreated) {
    TraceScope trace(L"CBaseInfo::SetPrinterInformation");
    // Nothing of an earlier printer survives a fill that stops half way: a later poll must
    // never publish into, or read the settings of, another printer's key.
    m_nValid = -1;
    m_strDatFileName.clear();
    m_strResourceName.clear();
    m_strBmpResName.clear();
    m_strCurrentUserKey.clear();
    m_strInstallPath.clear();
    m_strVroDriverKey.clear();
    m_strUtilityDllName.clear();
    if (IsEmpty(printerName) || IsEmpty(driverName) || IsEmpty(portName) || IsEmpty(modelID)) {
        return -1;
    }
    m_strPrinterName = printerName;
    m_strDriverName = driverName;
    m_strPortName = portName;
    m_strModelID = modelID;

    // The binding comes before the look-ups below; if it fails the record stays at -1 with the
    // paths empty.
    if (CInstallDataModule::Instance().Bind(CInstallDataModule::kByDriverName, m_strDriverName) ==
        -1) {
        return -1;
    }
    m_nValid = 0;

    m_strDatFileName = IsEmpty(datFileName)
                           ? FindProfilePath(m_strPrinterName, m_strDriverName, m_strModelID)
                           : std::wstring(datFileName);
    trace.Write(L"ProfileName : %ls\n", m_strDatFileName.c_str());
    // Without a data file the rest is skipped: the paths and keys stay empty and *pbCreated is not
    // touched.
    if (m_strDatFileName.empty()) return 0;

    if (!IsEmpty(resourceName)) {
        m_strResourceName = resourceName;
        m_nValid = 1;
    } else {
        GetResPath(&m_strResourceName, m_strDriverName, m_strModelID, m_strPrinterName);
        // With no resource module the validity stays 0, yet the remaining fields are still filled.
        if (!m_strResourceName.empty()) m_nValid = 1;
    }

    const std::wstring installPath = GetInstallPath(m_strPrinterName, m_strDriverName);
    const CModelDataFile model(m_strDatFileName, m_strModelID);
    m_strBmpResName = ModulePathInInstallDir(installPath, model.ReadString(datkeys::kBmpDll));
    trace.Write(L"BmpResName : %ls\n", m_strBmpResName.c_str());

    const CurrentUserKeyResult key =
        ResolveCurrentUserKey(m_strPrinterName, m_strPortName, m_strModelID, m_strDriverName);
    // A key made without error gives 1 and a failure gives 0. A key that was already there leaves
    // *pbCreated as it was, so the caller must set it beforehand.
    if (pbCreated != nullptr && (key.bCreated || key.nResult != 0)) {
        *pbCreated = key.bCreated && key.nResult == 0 ? 1 : 0;
    }
    m_strCurrentUserKey = key.strKeyPath;
    trace.Write(L"CurrentUserKey : %ls\n", m_strCurrentUserKey.c_str());

    m_strInstallPath = installPath;
    trace.Write(L"InstallPath : %ls\n", m_strInstallPath.c_str());

    m_strVroDriverKey = regnames::kDriverKeyPrefix + m_strDriverName;
    trace.Write(L"VroDriverKey : %ls\n", m_strVroDriverKey.c_str());

    // Only a named module makes a path; the bare install folder is no module.
    const std::wstring utility = model.ReadString(datkeys::kUtility);
    m_strUtilityDllName.clear();
    if (!utility.empty()) {
        m_strUtilityDllName = installPath;
        if (!m_strUtilityDllName.empty() && m_strUtilityDllName.back() != L'\\') {
            m_strUtilityDllName += L'\\';
        }
        m_strUtilityDllName += utility;
    }
    trace.Write(L"UtilityDllName : %ls\n", m_strUtilityDllName.c_str());
    return m_nValid;
}
