/*
 * Fills a user's target key with starting values from two sources, the model data file and a
 * machine-wide key. Both functions respect what the user already has: existing notification values
 * are left alone, and an existing IC_JP subkey is only read. Failures come back as return codes,
 * and values written before a failure stay in place.
 */
#include "config/target_defaults.h"

#include "config/model_data_file.h"
#include "config/notify_items.h"
#include "config/redirect_reg_key.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"

int SeedTargetDefaults(const std::wstring& dataFile, const std::wstring& modelID,
                       const std::wstring& targetKey) {
    TraceScope trace(L"SeedTargetDefaults");
    trace.Write(L"DatFile = %ls, ModelID = %ls, Key = %ls\n", dataFile.c_str(), modelID.c_str(),
                targetKey.c_str());
    CRegKey target;
    if (targetKey.empty() || !target.Open(HKEY_CURRENT_USER, targetKey, false, KEY_ALL_ACCESS)) {
        return 1;
    }
    const CModelDataFile dat(dataFile, modelID);
    target.WriteDword(regnames::kSoundNotifyEnable, dat.ReadInt(datkeys::kSoundNotifyEnable));
    target.WriteDword(regnames::kTrayIconEnable, dat.ReadInt(datkeys::kTrayIconEnable));
    target.WriteDword(regnames::kTrayIconSelected, dat.ReadInt(datkeys::kTrayIconSelected));

    CRegKey notify;
    if (!notify.Open(target.Handle(), regnames::kNotify, true)) return 4;
    const int itemNum = dat.ReadInt(datkeys::kItemNum);
    std::wstring section;
    // The three switches above are already stored when this returns 4.
    if (itemNum <= 0 || !dat.ReadSection(&section)) {
        trace.Write(L"ITEMNUM = %d, notification items not written\n", itemNum);
        return 4;
    }
    for (const NotifyItem& item : ParseNotifyItems(section, static_cast<unsigned>(itemNum))) {
        // A newly created key has no values, so the lookup is needed only for one that existed
        // before.
        if (!notify.WasCreated() && notify.HasValue(item.strName.c_str())) continue;
        notify.WriteDword(item.strName.c_str(), item.dwValue);
    }
    return 0;
}

int CheckIniFlagIC_JP(const std::wstring& targetKey, const std::wstring& modelCode,
                      DWORD* envCheck) {
    TraceScope trace(L"CheckIniFlagIC_JP");
    const std::wstring userKey = targetKey + L"\\" + regnames::kIcJp;
    {
        CRegKey existing;
        if (existing.Open(HKEY_CURRENT_USER, userKey, false, KEY_READ)) {
            trace.Write(L"HKCU IC_JP already exist\n");
            *envCheck = existing.ReadDword(regnames::kEnvCheck, 1);
            return 1;
        }
    }
    // Read before the user key is created: if the machine key is missing, no empty user key is
    // left behind that a later call would report as already there.
    CRedirectRegKey machine;
    if (!machine.Open(HKEY_LOCAL_MACHINE,
                      regnames::kModelKeyPrefix + modelCode + regnames::kIcJpSuffix)) {
        trace.Write(L"Open error : HKLM IC_JP\n");
        return -1;
    }
    const DWORD initialize = machine.ReadDword(regnames::kInitialize, 0);
    const DWORD disable = machine.ReadDword(regnames::kDisable, 0);
    machine.Close();

    CRegKey user;
    if (targetKey.empty() || !user.Open(HKEY_CURRENT_USER, userKey, true)) {
        trace.Write(L"Open error : HKCU IC_JP\n");
        return -1;
    }
    user.WriteDword(regnames::kInitialize, initialize);
    user.WriteDword(regnames::kDisable, disable);
    user.WriteDword(regnames::kEnvCheck, 1);
    *envCheck = 1;
    if (initialize != 0) {
        std::wstring subKey;
        // Index 0 is asked for each time because a deletion moves the next subkey there. A failed
        // deletion also ends the loop, which would otherwise meet the same subkey forever.
        while (user.EnumKey(0, &subKey) && user.DeleteSubKeyTree(subKey)) {
        }
        // Cleared after the subkeys are gone, so the user's copy no longer asks for the reset just
        // carried out.
        user.WriteDword(regnames::kInitialize, 0);
    }
    return 0;
}
