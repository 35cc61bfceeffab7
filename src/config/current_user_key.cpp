#include "config/current_user_key.h"

#include <windows.h>

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

// The model's "PrnDll" module path: install path (or "." when unknown) followed by the name.
std::wstring PrnDllPath(const std::wstring& printerName, const std::wstring& modelID) {
    const std::wstring driverName = GetPrinterDriverName(printerName);
    if (driverName.empty()) return {};
    const std::wstring profile = FindProfilePath({}, driverName, modelID);
    const std::wstring prnDll = CModelDataFile(profile, modelID).ReadString(datkeys::kPrnDll);
    return ModulePathInInstallDir(GetInstallPath({}, driverName), prnDll);
}

typedef int (*PFN_PrSetRegDefaultValue)(const wchar_t*, const wchar_t*, const wchar_t*,
                                        const wchar_t*, const wchar_t*);

// The model's module seeds the new key with its own defaults.
int SeedThroughPrnDll(const std::wstring& module, const std::wstring& printerName,
                      const std::wstring& driverName, const std::wstring& portName,
                      const std::wstring& modelID) {
    if (module.empty()) return kSeedingNotAvailable;
    UniqueModule prnDll(LoadLibraryW(module.c_str()));
    if (!prnDll) return kSeedingNotAvailable;
    auto seed = ModuleProc<PFN_PrSetRegDefaultValue>(prnDll.get(), "PrSetRegDefaultValue");
    if (seed == nullptr) return kSeedingNotAvailable;
    return seed(printerName.c_str(), driverName.c_str(), portName.c_str(), modelID.c_str(),
                nullptr);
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
    result.nResult = SeedThroughPrnDll(module, printerName, driverName, portName, modelID);
    trace.Write(L"PrSetRegDefaultValue : %d\n", result.nResult);
    return result;
}
