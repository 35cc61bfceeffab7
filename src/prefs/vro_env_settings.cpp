/*
 * Moves one printer's preferences between the registry and the members the dialog edits, with the
 * model data file supplying defaults. Reading can also write, because ReadOrSeed stores the
 * default of a missing value. GetFromReg has to run before LoadDefaults and SetToReg, which rely
 * on the sound support it finds. GetSecondFormFromReg sets the flags that later decide which of
 * the second form's values SetToReg stores.
 */
#include "prefs/vro_env_settings.h"

#include <cwchar>

#include "config/model_data_file.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/target_defaults.h"
#include "config/trace_scope.h"
#include "prefs/pref_rules.h"
#include "resource_ids.h"

namespace {
// Marks "no such value" in the reads below. A stored 0xFFFFFFFF cannot be told apart from a
// missing value.
constexpr DWORD kMissing = static_cast<DWORD>(-1);

// Number 7 gives "007". The same name serves as the registry value and, behind "ITEM", as the
// model file entry.
std::wstring ValueName(int number) {
    wchar_t name[16] = {};
    swprintf(name, 16, regnames::kNotifyValueFormat, number);
    return name;
}

// A missing value takes the default and is written back.
DWORD ReadOrSeed(const CRegKey& key, const wchar_t* name, DWORD defaultValue) {
    const DWORD value = key.ReadDword(name);
    if (value != kMissing) return value;
    key.WriteDword(name, defaultValue);
    return defaultValue;
}

// For "007" this looks up "ITEM007"; without such an entry the row defaults to 0, off.
int ItemDefault(const CModelDataFile& dat, const std::wstring& valueName) {
    return dat.ReadInt((L"ITEM" + valueName).c_str(), 0);
}

bool OpenOrderingKey(const std::wstring& driverName, CRegKey* key) {
    const std::wstring path = L"Software\\KORVA\\" + driverName + regnames::kIoUrlSuffix;
    // The ordinary open is tried first and OpenMachine32 only when it fails. The caller's key
    // object holds whichever one succeeded.
    return key->Open(HKEY_LOCAL_MACHINE, path, false, KEY_READ) || key->OpenMachine32(path);
}
}  // namespace

std::vector<NotifyEntry> LoadNotifyEntries(HMODULE resModule) {
    std::vector<NotifyEntry> items;
    const int count = _wtoi(LoadResString(IDS_NTFY_COUNT, resModule).c_str());
    // Text that is not a number makes _wtoi return 0 and so gives an empty list; the cap of 1000
    // bounds a bad count. Texts follow the row index k, while value names follow
    // NotifyItemNumber(k), so the two must not be swapped.
    for (int k = 0; k < count && k < 1000; ++k) {
        NotifyEntry entry;
        entry.nNumber = NotifyItemNumber(k);
        entry.strValueName = ValueName(entry.nNumber);
        entry.strText = LoadResString(IDS_NTFY_ITEM_FIRST + k, resModule);
        items.push_back(entry);
    }
    return items;
}

CVroEnvSettings::CVroEnvSettings(std::wstring keyPath, std::wstring datFile, std::wstring modelID)
    : m_strKeyPath(std::move(keyPath)),
      m_strDatFile(std::move(datFile)),
      m_strModelID(std::move(modelID)) {}

void CVroEnvSettings::GetFromReg() {
    TraceScope trace(L"CVroEnvDlg::GetFromReg");
    const CModelDataFile dat(m_strDatFile, m_strModelID);
    // Only the exact text "0" means no sound; an empty string counts as supported.
    m_bSoundSupported = dat.ReadString(datkeys::kSound) != L"0";
    const DWORD sound = dat.ReadInt(datkeys::kSoundNotifyEnable);
    const DWORD tray = dat.ReadInt(datkeys::kTrayIconEnable);
    const DWORD picture = dat.ReadInt(datkeys::kTrayIconSelected);
    CRegKey key;
    // Full access is asked for because ReadOrSeed may write. If the key does not open, the same
    // defaults pass through the same conversions but nothing is stored.
    if (!m_strKeyPath.empty() && key.Open(HKEY_CURRENT_USER, m_strKeyPath, false, KEY_ALL_ACCESS)) {
        m_bSoundNotifyEnable = OnOffSetting(ReadOrSeed(key, regnames::kSoundNotifyEnable, sound));
        m_bTrayIconEnable = OnOffSetting(ReadOrSeed(key, regnames::kTrayIconEnable, tray));
        m_nTrayIconSelected =
            TrayPictureSetting(ReadOrSeed(key, regnames::kTrayIconSelected, picture));
    } else {
        trace.Write(L"per-user key not opened : %ls\n", m_strKeyPath.c_str());
        m_bSoundNotifyEnable = OnOffSetting(sound);
        m_bTrayIconEnable = OnOffSetting(tray);
        m_nTrayIconSelected = TrayPictureSetting(picture);
    }
    // Done last, so that it overrides both a stored value and a default. Only the member changes
    // here; SetToReg later stores the 0.
    if (!m_bSoundSupported) m_bSoundNotifyEnable = 0;
}

void CVroEnvSettings::ReadNotify(std::vector<NotifyEntry>* items) const {
    const CModelDataFile dat(m_strDatFile, m_strModelID);
    CRegKey notify;
    if (!m_strKeyPath.empty()) {
        notify.Open(HKEY_CURRENT_USER, m_strKeyPath + L"\\" + regnames::kNotify, true);
    }
    for (NotifyEntry& item : *items) {
        const DWORD defaultValue = static_cast<DWORD>(ItemDefault(dat, item.strValueName));
        // Without an open "Notify" key the rows still get their model defaults, only unsaved.
        const DWORD value = notify.IsOpen()
                                ? ReadOrSeed(notify, item.strValueName.c_str(), defaultValue)
                                : defaultValue;
        item.bOn = OnOffSetting(value);
    }
}

void CVroEnvSettings::LoadDefaults(std::vector<NotifyEntry>* items) {
    const CModelDataFile dat(m_strDatFile, m_strModelID);
    // The tray switch and the picture keep their current values. Nothing reaches the registry
    // until SetToReg runs.
    m_bSoundNotifyEnable =
        m_bSoundSupported ? OnOffSetting(dat.ReadInt(datkeys::kSoundNotifyEnable)) : 0;
    for (NotifyEntry& item : *items) item.bOn = OnOffSetting(ItemDefault(dat, item.strValueName));
}

void CVroEnvSettings::GetSecondFormFromReg(const std::wstring& driverName, bool packageControl) {
    TraceScope trace(L"CVroEnvDlg2::GetFromReg");
    // From here on SetToReg goes past the first form's values and considers the second form's too.
    m_bSecondForm = true;
    CRegKey user;
    if (!m_strKeyPath.empty()) user.Open(HKEY_CURRENT_USER, m_strKeyPath, false, KEY_ALL_ACCESS);
    CRegKey ordering;
    m_bIoUsed = OpenOrderingKey(driverName, &ordering);
    trace.Write(m_bIoUsed ? L"IO_URL open success\n" : L"IO_URL open error\n");
    // Cleared first, so a repeated read without the ordering key does not keep an older result.
    m_bBannerEnabled = false;
    if (m_bIoUsed) {
        // The machine-wide value is only the default; a value already stored for the user wins.
        const DWORD machineDefault = ordering.ReadDword(regnames::kEnablePopup, 0);
        m_bIoEnablePopup =
            OnOffSetting(user.IsOpen() ? ReadOrSeed(user, regnames::kIoEnablePopup, machineDefault)
                                       : machineDefault);
        const DWORD banner = user.ReadDword(regnames::kQbGetBanner);
        // The banner value is not seeded. Missing or, say, 2 leaves the switch disabled, and
        // SetToReg then does not touch the stored value.
        m_bBannerEnabled = banner == 0 || banner == 1;
        m_bBanner = m_bBannerEnabled ? static_cast<int>(banner) : 0;
    }
    m_bEnvCheckUsed = packageControl;
    if (packageControl) {
        const CModelDataFile dat(m_strDatFile, m_strModelID);
        std::wstring modelCode = dat.ReadString(datkeys::kIoUrlMdl);
        // A model without its own ordering code is looked up under its model ID.
        if (modelCode.empty()) modelCode = m_strModelID;
        DWORD seeded = 1;
        // A negative result means failure, and the fallback is 1, on. The seeded value counts
        // below only when the user has no stored value.
        if (CheckIniFlagIC_JP(m_strKeyPath, modelCode, &seeded) < 0) seeded = 1;
        CRegKey icjp;
        icjp.Open(HKEY_CURRENT_USER, m_strKeyPath + L"\\" + regnames::kIcJp, false, KEY_READ);
        m_bEnvCheck = OnOffSetting(icjp.ReadDword(regnames::kEnvCheck, seeded));
    }
}

bool CVroEnvSettings::SetToReg(const std::vector<NotifyEntry>& items) const {
    TraceScope trace(L"CVroEnvDlg::SetToReg");
    CRegKey key;
    if (m_strKeyPath.empty() || !key.Open(HKEY_CURRENT_USER, m_strKeyPath, false, KEY_ALL_ACCESS)) {
        trace.Write(L"per-user key not opened : %ls\n", m_strKeyPath.c_str());
        return false;
    }
    // Unsupported sound is stored as 0 whatever the member holds.
    key.WriteDword(regnames::kSoundNotifyEnable, m_bSoundSupported ? m_bSoundNotifyEnable : 0);
    key.WriteDword(regnames::kTrayIconEnable, m_bTrayIconEnable);
    key.WriteDword(regnames::kTrayIconSelected, m_nTrayIconSelected);
    CRegKey notify;
    if (notify.Open(HKEY_CURRENT_USER, m_strKeyPath + L"\\" + regnames::kNotify, true)) {
        for (const NotifyEntry& item : items)
            notify.WriteDword(item.strValueName.c_str(), item.bOn);
    }
    if (!m_bSecondForm) return true;

    // A switch that was not in use when read is not written, so its stored value survives an OK.
    if (m_bIoUsed) key.WriteDword(regnames::kIoEnablePopup, m_bIoEnablePopup);
    if (m_bBannerEnabled) {
        key.WriteDword(regnames::kQbGetBanner, m_bBanner);
        // Read after the banner is stored, since the promotion value is adjusted to the new banner
        // choice. Its absence is passed as a separate flag, because kMissing itself would look
        // like an ordinary number.
        const DWORD shown = key.ReadDword(regnames::kQbShowPromotionDlg);
        switch (AdjustPromotion(m_bBanner != 0, shown != kMissing, shown)) {
            case PromotionAdjust::kWriteZero:
                key.WriteDword(regnames::kQbShowPromotionDlg, 0);
                break;
            case PromotionAdjust::kDelete:
                key.DeleteValue(regnames::kQbShowPromotionDlg);
                break;
            case PromotionAdjust::kKeep:
                break;
        }
    }
    if (m_bEnvCheckUsed) {
        CRegKey icjp;
        if (icjp.Open(HKEY_CURRENT_USER, m_strKeyPath + L"\\" + regnames::kIcJp, true)) {
            icjp.WriteDword(regnames::kEnvCheck, m_bEnvCheck);
        }
    }
    return true;
}
