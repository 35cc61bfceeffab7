#include "config/current_user_key.h"

#include <windows.h>

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/module_loader.h"
#include "config/target_defaults.h"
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

HMODULE ThisModule() {
    HMODULE self = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &self);
    return self;
}

// The model's module seeds the new key with its own defaults. When that module is this very
// library, its export would refill the printer information record in the middle of the fill
// that got here; the seeding runs directly instead, on the key just made.
int SeedThroughPrnDll(const std::wstring& module, const std::wstring& printerName,
                      const std::wstring& driverName, const std::wstring& portName,
                      const std::wstring& modelID, const std::wstring& keyPath) {
    if (module.empty()) return kSeedingNotAvailable;
    UniqueModule prnDll(LoadOutsideModule(module));
    if (!prnDll) return kSeedingNotAvailable;
    if (prnDll.get() == ThisModule()) {
        if (printerName.empty()) return 1;  // the export finds no printer by an empty name
        return SeedTargetDefaults(FindProfilePath(printerName, driverName, modelID), modelID,
                                  keyPath);
    }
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
    result.nResult =
        SeedThroughPrnDll(module, printerName, driverName, portName, modelID, result.strKeyPath);
    trace.Write(L"PrSetRegDefaultValue : %d\n", result.nResult);
    return result;
}
