/*
 * Keeps the per-user list of monitored printers: finds a target by its stored name, creates one at
 * the first free index, and removes those no longer needed. Local and network targets live under
 * separate list keys, and the network flag picks the list for both lookup and creation. Creation
 * does not search for the name first, so a caller that wants one key per printer has to look it up
 * beforehand. Cleaning checks local targets against the spooler but judges network ones by their
 * name alone.
 */
#include "config/target_key.h"

#include <windows.h>

#include <cwchar>

#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"

namespace {

constexpr size_t kPathChars = 260;
constexpr DWORD kNameMaxBytes = kPathChars * sizeof(wchar_t);
// Creation gives up after this many occupied indexes rather than loop without end.
constexpr int kMaxTargetIndex = 100000;

const wchar_t* ListPath(bool network) {
    return network ? regnames::kNetworkTargetList : regnames::kLocalTargetList;
}

// A printer is gone when it cannot be opened, or when its information names no driver or
// no print processor. One whose information cannot be fetched is kept.
bool PrinterIsGone(const std::wstring& printerName) {
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return true;
    std::vector<BYTE> buffer = GetPrinterInfo2(printer.get());
    if (buffer.empty()) return false;
    // The strings of the structure lie inside the buffer, so it must stay alive until the checks
    // are done.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return info->pDriverName == nullptr || info->pDriverName[0] == L'\0' ||
           info->pPrintProcessor == nullptr || info->pPrintProcessor[0] == L'\0';
}

// A key that cannot be opened with full access counts as stale, as does one without a name.
bool LocalTargetIsStale(const CRegKey& list, const std::wstring& subKey) {
    CRegKey target;
    if (!target.Open(list.Handle(), subKey, false, KEY_ALL_ACCESS)) return true;
    std::wstring name = target.ReadSz(regnames::kName, kNameMaxBytes);
    return name.empty() || PrinterIsGone(name);
}

}  // namespace

int GetTargetPrnKey(const std::wstring& name, bool network, std::wstring* keyPath) {
    CRegKey list;
    if (!list.Open(HKEY_CURRENT_USER, ListPath(network), false, KEY_READ)) return 4;
    std::wstring subKey;
    for (DWORD i = 0; list.EnumKey(i, &subKey) && !subKey.empty(); ++i) {
        CRegKey target;
        if (!target.Open(list.Handle(), subKey, false, KEY_READ)) continue;
        std::wstring stored = target.ReadSz(regnames::kName, kNameMaxBytes);
        // The comparison ignores letter case; unnamed keys are passed over, so an empty name is
        // never found.
        if (!stored.empty() && lstrcmpiW(stored.c_str(), name.c_str()) == 0) {
            *keyPath = std::wstring(ListPath(network)) + L"\\" + subKey;
            return 0;
        }
    }
    return 1;
}

int CreateTargetPrnKey(const std::wstring& name, bool network, std::wstring* keyPath) {
    TraceScope trace(L"CreateTargetPrnKey");
    CRegKey list;
    if (!list.Open(HKEY_CURRENT_USER, ListPath(network), true)) return 4;
    // Opening with creation also opens a key that exists, so WasCreated tells a free index from a
    // taken one. With 0 and 2 occupied, the new target gets 1.
    for (int i = 0; i < kMaxTargetIndex; ++i) {
        wchar_t path[kPathChars + 1] = {};
        int length =
            swprintf(path, kPathChars + 1, regnames::kTargetKeyFormat, ListPath(network), i);
        if (length < 0) return 6;
        // A path of exactly 260 characters fits the buffer and gives 5; a longer one makes
        // swprintf return a negative value and gives 6.
        if (static_cast<size_t>(length) >= kPathChars) return 5;
        CRegKey target;
        if (!target.Open(HKEY_CURRENT_USER, path, true)) return 3;
        if (!target.WasCreated()) continue;
        if (!target.WriteSz(regnames::kName, name)) return 2;
        *keyPath = path;
        // The path is already handed out here, so a caller that receives 2 from this point on has
        // the key's path.
        if (!target.WriteDword(regnames::kSetting, regnames::kSettingLive) ||
            !target.WriteDword(regnames::kTimer, regnames::kTimerDefault)) {
            return 2;
        }
        trace.Write(L"Target = %ls\n", path);
        return target.ReadDword(regnames::kSetting) == regnames::kSettingLive ? 0 : 2;
    }
    return 3;
}

int CleanStaleTargets() {
    TraceScope trace(L"CleanStaleTargets");
    CRegKey local;
    if (!local.Open(HKEY_CURRENT_USER, regnames::kLocalTargetList, false, KEY_ALL_ACCESS)) {
        return -1;
    }
    std::wstring subKey;
    // A deleted key shifts the later ones down, so the index only moves past kept keys.
    for (DWORD i = 0; local.EnumKey(i, &subKey);) {
        if (!LocalTargetIsStale(local, subKey)) {
            ++i;
            continue;
        }
        trace.Write(L"stale target %ls\n", subKey.c_str());
        {
            // This handle is closed by the end of the block, before the key is deleted.
            CRegKey target;
            if (target.Open(local.Handle(), subKey, false, KEY_ALL_ACCESS)) {
                target.WriteDword(regnames::kSetting, regnames::kSettingStale);
            }
        }
        // A key that cannot be deleted is stepped over; without this the loop would meet it again
        // without end.
        if (!local.DeleteSubKeyTree(subKey)) ++i;
    }

    CRegKey network;
    if (!network.Open(HKEY_CURRENT_USER, regnames::kNetworkTargetList, false, KEY_ALL_ACCESS)) {
        return 0;
    }
    for (DWORD i = 0; network.EnumKey(i, &subKey);) {
        CRegKey target;
        bool named = target.Open(network.Handle(), subKey, false, KEY_READ) &&
                     !target.ReadSz(regnames::kName, kNameMaxBytes).empty();
        // Closed before the deletion below, which runs only for a target that has no name or could
        // not be opened.
        target.Close();
        if (named || !network.DeleteSubKeyTree(subKey)) ++i;
    }
    return 0;
}
