#include "config/current_user_key.h"

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/target_key.h"
#include "config/trace_scope.h"

namespace {

// The model's "PrnDll" module path: install path (or "." when unknown) followed by the name.
std::wstring PrnDllPath(const std::wstring& printerName, const std::wstring& modelID) {
    const std::wstring driverName = GetPrinterDriverName(printerName);
    if (driverName.empty()) return {};
    const std::wstring profile = FindProfilePath({}, driverName, modelID);
    const std::wstring prnDll = CModelDataFile(profile, modelID).ReadString(datkeys::kPrnDll);
    return ModulePathInInstallDir(GetInstallPath({}, driverName), prnDll);
}

}  // namespace

CurrentUserKeyResult ResolveCurrentUserKey(const std::wstring& printerName,
                                           const std::wstring& portName,
                                           const std::wstring& modelID,
                                           const std::wstring& driverName) {
    TraceScope trace(L"ResolveCurrentUserKey");
    CurrentUserKeyResult result;
    const bool network = printerName.empty() && !portName.empty();
    const std::wstring& searchName = network ? portName : printerName;
    if (searchName.empty()) return result;

    if (GetTargetPrnKey(searchName, network, &result.strKeyPath) == 0) {
        result.nResult = 0;
        return result;
    }
    result.strKeyPath.clear();
    CleanStaleTargets();
    result.nResult = CreateTargetPrnKey(searchName, network, &result.strKeyPath);
    if (result.nResult != 0) {
        trace.Write(L"target key not created : %d\n", result.nResult);
        return result;
    }
    result.bCreated = true;

    const std::wstring module = PrnDllPath(printerName, modelID);
    trace.Write(L"PrnDll : %ls, Driver : %ls\n", module.c_str(), driverName.c_str());
    trace.Write(L"PrSetRegDefaultValue not called: seeding through PrnDll not available\n");
    result.nResult = kSeedingNotAvailable;
    return result;
}
