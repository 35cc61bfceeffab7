/*
 * Sets up tray monitoring for the installed printers of one driver. The walk settles the target
 * name and the model first, then filters the spooler's list by driver, by the program the printer
 * is tied to and by the target. For each printer left it makes or reuses a numbered per-user
 * entry, has the defaults seeded, reads the tray setting back, and then registers and starts the
 * icon. The steps depend on that order, because the setting is read from the entry just prepared.
 */
#include "prefs/icon_install.h"

#include <winspool.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <vector>

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/printer_handle.h"
#include "config/private_registry.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/spooler_printers.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "prefs/startup_text.h"
#include "prefs/tray_start.h"

namespace {
constexpr wchar_t kDepExe[] = L"DepExe";
constexpr DWORD kNameMaxBytes = 520;
constexpr unsigned kMaxTargetNumber = 100000;

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

std::wstring DriverKey(const std::wstring& driver) {
    return regnames::kDriverKeyPrefix + driver;
}

std::wstring OwnProgramPath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A path that does not fit comes back cut, with the buffer size as its length. Only a
        // shorter length is therefore complete; otherwise the buffer doubles, 260, 520, 1040, and
        // the call is repeated.
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

std::wstring TargetPath(unsigned number) {
    wchar_t name[32] = {};
    // Number 7 becomes "\P0000000000000007". The fixed width makes 18 characters, well inside the
    // buffer.
    swprintf(name, 32, L"\\P%016u", number);
    return std::wstring(regnames::kLocalTargetList) + name;
}
}  // namespace

std::wstring GetModelID(const std::wstring& driverName, const std::wstring& printerName) {
    return GetPrivateRegString(printerName, driverName, DriverKey(driverName), regnames::kModelID);
}

std::wstring GetRealFriendlyName(const std::wstring& name) {
    TraceScope trace(L"GetRealFriendlyName()");
    UniquePrinter printer = OpenPrinterForUse(name);
    if (!printer) {
        // A name with a server prefix may be known here without it: "\\srv\Laser" is tried again
        // as "Laser".
        const size_t slash = name.find_last_of(L'\\');
        if (slash != std::wstring::npos) printer = OpenPrinterForUse(name.substr(slash + 1));
    }
    if (!printer) {
        trace.Write(L"Error OpenPrinter, LastError = %lu\n", GetLastError());
        return {};
    }
    const std::vector<BYTE> info = GetPrinterInfo2(printer.get());
    if (info.empty()) {
        trace.Write(L"Error GetPrinter, LastError = %lu\n", GetLastError());
        return {};
    }
    const auto* info2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    // The name points into the info buffer, so it is copied into the returned string before that
    // buffer is freed.
    return info2->pPrinterName != nullptr ? info2->pPrinterName : std::wstring();
}

bool IsMyTargetPrinter(const std::wstring& printerName, int mode) {
    TraceScope trace(L"IsMyTargetPrinter()");
    const std::wstring driver = GetPrinterDriverName(printerName);
    if (driver.empty()) return false;
    // For the driver family a model identifier is enough; the program path is compared only in the
    // other mode.
    if (mode == kTargetOfDriverFamily) return !GetModelID(driver, printerName).empty();
    const std::wstring depExe =
        GetPrivateRegString(printerName, driver, DriverKey(driver), kDepExe);
    trace.Write(L"strDepexeName = %ls\n", depExe.c_str());
    const std::wstring own = OwnProgramPath();
    if (own.empty()) {
        trace.Write(L"can't get module name.\n");
        return false;
    }
    // The two texts are compared whole, ignoring case, so the same program name in another folder
    // does not match.
    if (depExe.empty() || !EqualNoCase(depExe, own)) {
        trace.Write(L"can't match module name.\n");
        return false;
    }
    return true;
}

bool GetTrayIconInfo(const std::wstring& printerName, int* trayEnabled) {
    TraceScope trace(L"GetTrayIconInfo()");
    bool found = false;
    CRegKey list;
    if (list.Open(HKEY_CURRENT_USER, regnames::kLocalTargetList, false, KEY_READ)) {
        std::wstring subKey;
        for (DWORD i = 0; !found && list.EnumKey(i, &subKey); ++i) {
            CRegKey target;
            // An entry that cannot be opened is passed over, and the search goes on with the next
            // index.
            if (!target.Open(list.Handle(), subKey, false, KEY_READ)) continue;
            if (!EqualNoCase(target.ReadSz(regnames::kName, kNameMaxBytes), printerName)) continue;
            const DWORD value = target.ReadDword(regnames::kTrayIconEnable);
            // All bits set stands for "no value", so a stored 0xFFFFFFFF would count as missing
            // too. The search continues, since another entry may carry the same name; without a
            // hit, *trayEnabled stays untouched.
            if (value == static_cast<DWORD>(-1)) {
                trace.Write(L"failed GetNumeric2(TRAY_ICON_EBL_VAL).\n");
                continue;
            }
            if (trayEnabled != nullptr) *trayEnabled = static_cast<int>(value);
            found = true;
        }
    }
    trace.Write(L"GetTrayIconInfo() : result = %ls\n", found ? L"TRUE" : L"FALSE");
    return found;
}

int CreateMonitoringReg(const std::wstring& printerName, std::wstring* keyPath) {
    TraceScope trace(L"CreateMonitoringReg()");
    CRegKey list;
    if (!list.Open(HKEY_CURRENT_USER, regnames::kLocalTargetList, true)) return -1;
    // An entry of this printer under any number is reused; only then is a free number taken,
    // so that a gap before the printer's entry never makes a second one.
    std::wstring path;
    if (GetTargetPrnKey(printerName, false, &path) != 0) {
        path.clear();
        // A number is free when its key does not open: with 0 and 2 in use, 1 is taken. If every
        // number below the limit is in use, path stays empty and the function fails below.
        for (unsigned n = 0; n < kMaxTargetNumber && path.empty(); ++n) {
            CRegKey probe;
            if (!probe.Open(HKEY_CURRENT_USER, TargetPath(n), false, KEY_READ))
                path = TargetPath(n);
        }
    }
    CRegKey target;
    // The conditions run left to right and stop at the first failure. A reused entry is written as
    // well, so its setting and timer go back to these values on each call. The caller's keyPath is
    // set only when all of them succeed.
    if (path.empty() || !target.Open(HKEY_CURRENT_USER, path, true) ||
        !target.WriteSz(regnames::kName, printerName) ||
        !target.WriteDword(regnames::kSetting, regnames::kSettingLive) ||
        !target.WriteDword(regnames::kTimer, regnames::kTimerDefault)) {
        return -1;
    }
    if (keyPath != nullptr) *keyPath = path;
    return 0;
}

int CreateDefaultRegistry(const std::wstring& printer, const std::wstring& driver,
                          const std::wstring& model, const std::wstring& port,
                          SeedDefaultsFn seed) {
    TraceScope trace(L"CreateDefaultRegistry()");
    // Stale entries are cleared before the search, so that a number they held can be used again.
    CleanStaleTargets();
    std::wstring keyPath;
    if (CreateMonitoringReg(printer, &keyPath) != 0) {
        trace.Write(L"failed CreateMonitoringReg().\n");
        return 0;
    }
    const std::wstring profile = FindProfilePath(printer, driver, model);
    // Seeding is optional: without a profile or a seed function the entry still counts as made,
    // and the seed's own result is not looked at.
    if (!profile.empty() && seed != nullptr) {
        seed(printer.c_str(), driver.c_str(), port.c_str(), model.c_str(), profile.c_str());
    }
    return 1;
}

int StartCallingIcon(const std::wstring& printerOption, const std::wstring& driverName,
                     const std::wstring& modelID, SeedDefaultsFn seed) {
    TraceScope trace(L"StartCallingIcon()");
    std::wstring target;
    if (!printerOption.empty()) {
        trace.Write(L"option printer name is \"%ls\"\n", printerOption.c_str());
        const std::wstring shortName = SplitPrinterFriendlyName(printerOption);
        target = GetRealFriendlyName(shortName);
        // A printer the spooler cannot open keeps its short name as the target, so the walk still
        // compares against something and does not widen to all printers, which is what an empty
        // target means.
        if (target.empty()) target = shortName;
        trace.Write(L"target printer name is \"%ls\"\n", target.c_str());
    }
    std::wstring model = modelID;
    // The caller's model takes precedence over the look-up. Whichever is used, the same model goes
    // to every printer handled below.
    if (model.empty()) model = GetModelID(driverName, target);
    if (model.empty()) {
        trace.Write(L"invalid /M parameter.\n");
        return 0;
    }

    std::vector<SpoolerPrinter> printers = EnumSpoolerPrinters();
    if (!target.empty()) {
        // A list taken while other printers come and go can miss one that stays; the named
        // printer is then asked for by itself.
        const bool listed = std::any_of(printers.begin(), printers.end(), [&](const auto& p) {
            return EqualNoCase(p.strPrinterName, target);
        });
        // The extra printer only joins the list; it still has to pass the driver and program tests
        // in the loop.
        if (!listed) {
            if (std::optional<SpoolerPrinter> named = FindSpoolerPrinter(target)) {
                printers.push_back(*named);
            }
        }
    }
    for (const SpoolerPrinter& p : printers) {
        const std::wstring& name = p.strPrinterName;
        const std::wstring& driver = p.strDriverName;
        const std::wstring& port = p.strPortName;
        if (!EqualNoCase(driver, driverName)) {
            trace.Write(L"invalid my target driver. (drvname:%ls)\n", driver.c_str());
            continue;
        }
        if (!IsMyTargetPrinter(name, kTargetOfCallingProgram)) {
            trace.Write(L"invalid my target printer. (drvname:%ls)\n", driver.c_str());
            continue;
        }
        // With no printer named, each one that passed both tests is handled; otherwise only the
        // one with the target's name.
        const bool execute = target.empty() || EqualNoCase(target, name);
        trace.Write(L"Execute is %d\n", execute ? 1 : 0);
        if (!execute) continue;
        // Must come before the tray setting is read. CreateMonitoringReg does not write that value
        // itself, so a new entry relies on the seed function for it. The result is not checked
        // here, as the read that follows decides.
        CreateDefaultRegistry(name, driver, model, port, seed);
        int trayEnabled = 0;
        if (!GetTrayIconInfo(name, &trayEnabled)) {
            trace.Write(L"faild get trayicon info. \n");
            // Ends the whole walk, not just this printer's turn; printers handled earlier keep
            // their entries and started icons.
            return 0;
        }
        // Registration happens even when the tray setting is 0; the setting is passed on only to
        // ExecuteIcon.
        RegStartupEntry(name, driver, port, model);
        CheckInkOrderReg(driver);
        ExecuteIcon(name, driver, model, trayEnabled, 1);
    }
    // Also reached when no printer matched, so 1 does not mean that an icon was started.
    return 1;
}
