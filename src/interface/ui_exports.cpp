// Exports that open the library's windows or start its sibling programs.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include <string>

#include "config/install_data_module.h"
#include "config/model_data_file.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "interface/exports.h"
#include "interface/fill_printer_information.h"
#include "interface/module_state.h"
#include "interface/monitoring.h"
#include "prefs/entry_icon_dlg.h"
#include "prefs/icon_install.h"
#include "prefs/printer_ui.h"
#include "prefs/vro_env_dlg2.h"
#include "prefs/vro_setting.h"
#include "window/detail.h"
#include "window/detail_condition.h"
#include "window/detail_start.h"
#include "window/progress_config.h"

namespace {
// Lets callers pass null for any name: building a std::wstring from a null pointer is undefined,
// and the traces print these with %ls.
const wchar_t* Text(LPCWSTR text) {
    return text != nullptr ? text : L"";
}

// A caller's non-empty value wins; null and an empty string both fall back to what the record
// resolved.
std::wstring OrDefault(LPCWSTR given, const std::wstring& resolved) {
    return given != nullptr && given[0] != L'\0' ? std::wstring(given) : resolved;
}

// The per-user key of the record's printer (by port name when it has no printer name).
std::wstring PerUserKey(const CBaseInfo& info) {
    // Prefers the key already in the record. Otherwise the path is worked out from the printer
    // name, or from the port name with the network flag set when that name is empty. The result
    // can be empty, which PrEntryIconDlg checks for.
    if (!info.CurrentUserKey().empty()) return info.CurrentUserKey();
    std::wstring key;
    const bool network = info.PrinterName().empty();
    GetTargetPrnKey(network ? info.PortName() : info.PrinterName(), network, &key);
    return key;
}

// Binds the shared install data module for the length of one export and unbinds it on each way
// out, early returns included. Copying is forbidden because a copy would unbind a second time.
struct InstallDataBinding {
    InstallDataBinding(int kind, LPCWSTR name) {
        CInstallDataModule::Instance().Bind(kind, Text(name));
    }
    ~InstallDataBinding() { CInstallDataModule::Instance().Unbind(); }
    InstallDataBinding(const InstallDataBinding&) = delete;
    InstallDataBinding& operator=(const InstallDataBinding&) = delete;
};
}  // namespace

int PrStartPreference(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      LPCWSTR DatFileName, LPCWSTR ResourceName) {
    TraceScope trace(L"PrStartPreference()");
    trace.Write(
        L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls, DatFileName : %ls, "
        L"ResourceName : %ls\n",
        Text(PrinterName), Text(DriverName), Text(PortName), Text(ModelID), Text(DatFileName),
        Text(ResourceName));
    // The result is judged only after the switched-off check, so a switched-off printer is traced
    // as such even when the record could not be filled. Both cases return 1.
    const int filled = FillPrinterInformation(PrinterName, DriverName, PortName, ModelID);
    if (IsVroSwitchedOff(Text(PrinterName))) {
        trace.Write(L"func = PrStartPreference, Vro is Invalid.\n");
        return 1;
    }
    if (filled < 0) return 1;
    const CBaseInfo& info = Globals().BaseInfo;
    PreferenceArgs args;
    args.strPrinter = Text(PrinterName);
    args.strDriver = Text(DriverName);
    args.strPort = Text(PortName);
    args.strModel = Text(ModelID);
    // The data file and resource path given by the caller take precedence; the bitmap path and the
    // registry key come from the record alone.
    args.strDatFile = OrDefault(DatFileName, info.DatFileName());
    args.strResourcePath = OrDefault(ResourceName, info.ResourceName());
    args.strBitmapPath = info.BmpResName();
    args.strKeyPath = PerUserKey(info);
    const int result = StatusMonitorSetting(args);
    trace.Write(L"Exit PrStartPreference()\n");
    return result;
}

// Shows the status window and returns when it is closed: 0 after the window has run, 1 when it was
// not opened. Meanwhile the library's resource and bitmap modules are those of this printer; the
// earlier ones come back at the end.
int PrStartView(int ViewType, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                LPCWSTR ModelID, LPCWSTR DatFileName, LPCWSTR ResourceName, void* lpViewData,
                DWORD dwViewDataSize) {
    TraceScope trace(L"PrStartView()");
    trace.Write(
        L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls, DatFileName : %ls, "
        L"ResourceName : %ls, ViewType : %d\n",
        Text(PrinterName), Text(DriverName), Text(PortName), Text(ModelID), Text(DatFileName),
        Text(ResourceName), ViewType);
    const std::wstring printer = Text(PrinterName);
    // A caller may name the printer by its port only; the switched-off check needs a printer name
    // and is skipped then.
    if (!printer.empty() && IsVroSwitchedOff(printer)) {
        trace.Write(L"func = PrStartView, Vro is Invalid.\n");
        return 1;
    }
    if (FillPrinterInformation(PrinterName, DriverName, PortName, ModelID, DatFileName,
                               ResourceName) < 0) {
        return 1;
    }
    LibraryGlobals& globals = Globals();
    const CBaseInfo& info = globals.BaseInfo;
    // Callers may leave the path to the record, which resolved it from the driver's data.
    const std::wstring resourcePath = OrDefault(ResourceName, info.ResourceName());
    // Freed when the function returns, so it must be declared before the window object, which uses
    // it. An empty path or a failed load ends the start before any global is changed.
    UniqueModule resources(resourcePath.empty() ? nullptr : LoadLibraryW(resourcePath.c_str()));
    if (!resources) return 1;
    // Saved because another view may already be running with its own modules; nulling them at the
    // end would take them from it.
    const HINSTANCE previousRes = globals.hResInstance;
    const HMODULE previousBmp = globals.hBitmapModule;
    globals.hResInstance = resources.get();
    globals.nTimerDef = LoadTimerDef(resources.get());
    // Declared outside the condition so that the module stays loaded until the window is gone. If
    // it cannot be loaded, the previous bitmap module stays in use.
    UniqueModule bitmaps;
    if (!info.BmpResName().empty()) {
        trace.Write(L"BmpResName : %ls\n", info.BmpResName().c_str());
        bitmaps.reset(LoadLibraryW(info.BmpResName().c_str()));
        if (bitmaps) globals.hBitmapModule = bitmaps.get();
    }
    const std::wstring keyPath = PerUserKey(info);
    OfferEntryIcon(printer, Text(DriverName), Text(PortName), keyPath);

    const std::wstring datFile = OrDefault(DatFileName, info.DatFileName());
    const CModelDataFile data(datFile, Text(ModelID));
    ModuleState& state = globals.State;
    // These model values go into the shared state first, because the context below copies three of
    // them from there.
    state.nInkColorNum = data.ReadInt(datkeys::kInkColorNum);
    state.nSetupUtility = data.ReadInt(datkeys::kSetupUtility);
    state.nLanguage = data.ReadInt(datkeys::kLanguage);
    state.nSendRScommand = data.ReadInt(datkeys::kSendRScommand);
    state.nCommErrDisableTime = data.ReadInt(datkeys::kCommErrDisableTime);
    state.nMaintenanceTankNum = data.ReadInt(datkeys::kMaintenanceTankNum);
    state.nInkTankViewCtrl = data.ReadInt(datkeys::kInkTankViewCtrl);

    DetailContext context;
    context.strDriverName = info.DriverName();
    context.strDriverKey = info.VroDriverKey();
    context.strPrinterKey = keyPath;
    context.strInstallPath = info.InstallPath();
    context.nLanguage = state.nLanguage;
    context.nCommErrDisableTime = state.nCommErrDisableTime;
    context.nInkTankViewCtrl = state.nInkTankViewCtrl;
    context.nTimerDef = globals.nTimerDef;
    context.progressConfig = MakeProgressMeterConfig(printer, info.DriverName());
    {
        // The inner block destroys the window object before the globals are put back and the
        // modules are freed.
        CDetail detail(resources.get(), std::move(context));
        // A second start for an open printer ends at once; the open window stays the named one.
        CDetail* const previous = globals.pDetail;
        globals.pDetail = &detail;
        // The caller's data is passed on only for a progress request with at least 4 bytes. A size
        // of 3, a null pointer or another view type reaches the window as null with size 0.
        const bool request =
            ViewType == kViewTypeProgressRequest && lpViewData != nullptr && dwViewDataSize >= 4;
        detail.DoModal(printer, Text(PortName), Text(ModelID), datFile, 0, ViewType,
                       request ? lpViewData : nullptr, request ? dwViewDataSize : 0);
        // Must happen before detail is destroyed, or the global would point at a dead object.
        globals.pDetail = previous;
    }
    // Done before the return frees both modules, so that the globals do not keep handles of
    // unloaded modules.
    globals.hResInstance = previousRes;
    globals.hBitmapModule = previousBmp;
    trace.Write(L"PrStartView() Exit\n");
    return 0;
}

// Returns 1 after the sheet was shown and 0 when one is already open for this printer.
int PrDocumentProperties(LPCWSTR PrinterName) {
    TraceScope trace(L"PrDocumentProperties()");
    const std::wstring printer = Text(PrinterName);
    InstallDataBinding binding(CInstallDataModule::kByPrinterName, PrinterName);
    // The printer name is part of the mutex name, so sheets of different printers do not block
    // each other. If the mutex exists already, CreateMutexW still gives a handle but no ownership,
    // which is why the early return closes it without a release. GetLastError has to be read
    // before another call changes it.
    UniqueHandle mutex(CreateMutexW(
        nullptr, TRUE, KernelObjectName(L"VRO3 CallDocumentProperties /DP_", printer).c_str()));
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        trace.Write(L"document properties already open : %ls\n", printer.c_str());
        return 0;
    }
    // The mutex is held for the whole of this call; releasing it earlier would let a second sheet
    // for the same printer through.
    ShowDocumentProperties(printer);
    ReleaseMutex(mutex.get());
    return 1;
}

int PrIconInstall(LPCWSTR PrinterOption, LPCWSTR DriverName, LPCWSTR ModelID) {
    TraceScope trace(L"PrIconInstall()");
    InstallDataBinding binding(CInstallDataModule::kByDriverName, DriverName);
    // One tray start at a time across processes; waiting on the mutex itself leaves no gap
    // between seeing it free and taking it.
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, L"VRO3 StartCallingIcon /I"));
    // An abandoned mutex, left by a holder that ended without releasing it, also counts as owned
    // and is released below. If the mutex cannot be created or waited for, the start still goes
    // ahead, only without the exclusion.
    const bool owned = mutex && WaitForSingleObject(mutex.get(), INFINITE) != WAIT_FAILED;
    StartCallingIcon(Text(PrinterOption), Text(DriverName), Text(ModelID), PrSetRegDefaultValue);
    if (owned) ReleaseMutex(mutex.get());
    return 1;
}

int PrDisplaySpoolJob(LPCWSTR PrinterName, HWND hOwner) {
    TraceScope trace(L"PrDisplaySpoolJob()");
    InstallDataBinding binding(CInstallDataModule::kByPrinterName, PrinterName);
    // Success is 0 here, whereas PrDocumentProperties and PrIconInstall return 1 for it.
    return OpenPrinterQueue(Text(PrinterName), hOwner) ? 0 : -1;
}

// Each refusal before the dialog gives -1; otherwise the dialog's own result is returned.
int PrEntryIconDlg(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID) {
    TraceScope trace(L"PrEntryIconDlg()");
    if (FillPrinterInformation(PrinterName, DriverName, PortName, ModelID) < 0) return -1;
    LibraryGlobals& globals = Globals();
    const CBaseInfo& info = globals.BaseInfo;
    // There is no path argument here, so the resource module depends entirely on what the record
    // resolved.
    UniqueModule resources(info.ResourceName().empty() ? nullptr
                                                       : LoadLibraryW(info.ResourceName().c_str()));
    if (!resources) return -1;
    UniqueModule bitmaps(info.BmpResName().empty() ? nullptr
                                                   : LoadLibraryW(info.BmpResName().c_str()));
    EntryIconArgs args;
    args.strPrinter = Text(PrinterName);
    args.strDriver = Text(DriverName);
    args.strPort = Text(PortName);
    args.strModel = Text(ModelID);
    args.strKeyPath = PerUserKey(info);
    args.hResModule = resources.get();
    // Without a bitmap module the pictures are looked up in the resource module. Both handles in
    // args are borrowed; the two UniqueModule objects free them after the dialog.
    args.hPictures = bitmaps ? bitmaps.get() : resources.get();
    // Stands before the globals are swapped, so this return has nothing to restore.
    if (args.strKeyPath.empty()) return -1;

    const HINSTANCE previousRes = globals.hResInstance;
    const HMODULE previousBmp = globals.hBitmapModule;
    globals.hResInstance = args.hResModule;
    globals.hBitmapModule = args.hPictures;
    const int result = RunEntryIconDialog(args);
    globals.hResInstance = previousRes;
    globals.hBitmapModule = previousBmp;
    return result;
}
