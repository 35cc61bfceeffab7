// Reads of the model data file (the profile): one section per model ID, read with the
// platform's initialisation-file functions. Missing keys give the defaults below.
#pragma once

#include <string>

namespace datkeys {
struct IntKey {
    const wchar_t* pszName;
    int nDefault;
};
inline constexpr IntKey kInkColorNum{L"INKCOLORNUM", 4};
inline constexpr IntKey kSetupUtility{L"SetupUtility", 0};
inline constexpr IntKey kLanguage{L"Language", 0};
inline constexpr IntKey kSendRScommand{L"SendRScommand", 0};
inline constexpr IntKey kCommErrDisableTime{L"CommErrDisableTime", 0};
inline constexpr IntKey kMaintenanceTankNum{L"MaintenanceTankNum", 0};
inline constexpr IntKey kInkTankViewCtrl{L"InkTankViewCtrl", 0};
inline constexpr IntKey kSoundNotifyEnable{L"SoundNotifyEnable", 0};
inline constexpr IntKey kTrayIconEnable{L"TrayIconEnable", 0};
inline constexpr IntKey kTrayIconSelected{L"TrayIconSelected", 0};
inline constexpr IntKey kItemNum{L"ITEMNUM", 0};
inline constexpr IntKey kEnableStatUrl{L"EnableStatUrl", 0};
inline constexpr IntKey kEnableGetStatusErr{L"EnableGetStatusErr", 0};
inline constexpr IntKey kSupportDialog{L"SupportDialog", 0};
inline constexpr IntKey kBuyInkMsgDlg{L"BuyInkMsgDlg", 1};
inline constexpr IntKey kPromotionDlg{L"PromotionDlg", 0};
inline constexpr IntKey kShowSharedChk{L"ShowSharedChk", 0};
inline constexpr IntKey kShutOffDefON{L"ShutOffDefON", 0};

// String keys; empty when missing.
inline constexpr wchar_t kUtility[] = L"UTILITY";
inline constexpr wchar_t kPrnDll[] = L"PrnDll";
inline constexpr wchar_t kBmpDll[] = L"BmpDll";
inline constexpr wchar_t kIoUrlMdl[] = L"IOURLMDL";
inline constexpr wchar_t kBrusalJpSiteNum[] = L"BrusalJpSiteNum";
inline constexpr wchar_t kSound[] = L"SOUND";
inline constexpr wchar_t kHelpFile[] = L"HelpFile";
inline constexpr wchar_t kKvwVer[] = L"KVWVER";
inline constexpr wchar_t kKvwType[] = L"KVWTYPE";
inline constexpr wchar_t kDrvName[] = L"DRVNAME";
inline constexpr wchar_t kWavRes[] = L"WAVRES";
inline constexpr wchar_t kDeviceName[] = L"DeviceName";

// Other sections of the file.
inline constexpr wchar_t kLanguageSection[] = L"Language";
inline constexpr wchar_t kResDll[] = L"ResDll";
inline constexpr wchar_t kCsicSection[] = L"CSIC";
inline constexpr wchar_t kInkInfoSection[] = L"InkInfo";
}  // namespace datkeys

// The platform's whole-section read takes at most this many characters.
inline constexpr unsigned kMaxSectionChars = 32767;

class CModelDataFile {
  public:
    CModelDataFile(std::wstring path, std::wstring section)
        : m_strPath(std::move(path)), m_strSection(std::move(section)) {}

    int ReadInt(const datkeys::IntKey& key) const;
    int ReadInt(const wchar_t* key, int defaultValue) const;
    // At most maxChars - 1 characters; empty when missing.
    std::wstring ReadString(const wchar_t* key, unsigned maxChars = 260) const;
    // The whole section as the platform returns it: "key=value" lines, each ended by a zero.
    // False when the section is missing, empty, or fills the platform's buffer (then it may
    // have been cut).
    bool ReadSection(std::wstring* text) const;

    const std::wstring& Path() const { return m_strPath; }
    const std::wstring& Section() const { return m_strSection; }

  private:
    std::wstring m_strPath;
    std::wstring m_strSection;
};
