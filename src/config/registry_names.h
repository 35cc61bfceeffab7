// Every registry key path and value name the library and its sibling programs share. Kept in
// one place so that readers and writers can never drift apart.
#pragma once

namespace regnames {

// ---- Per-user target keys: one "P" + 16 digits subkey per monitored printer ----------------
inline constexpr wchar_t kLocalTargetList[] = L"Software\\KORVA\\VRO3\\VROData\\KVLTarget";
// Differs from the local list in a single letter, N for L, so a mistyped path lands in the other
// list without an error.
inline constexpr wchar_t kNetworkTargetList[] = L"Software\\KORVA\\VRO3\\VROData\\KVNTarget";
// Takes a list path and an int. The local list and 7 give
// "Software\KORVA\VRO3\VROData\KVLTarget\P0000000000000007"; the fixed width makes names of
// non-negative numbers sort in numeric order.
inline constexpr wchar_t kTargetKeyFormat[] = L"%ls\\P%016d";

inline constexpr wchar_t kName[] = L"Name";
inline constexpr wchar_t kSetting[] = L"Setting";
inline constexpr wchar_t kTimer[] = L"Timer";
// CRegKey reads this value as raw bytes and does not check its type, in StatusSize and ReadStatus.
inline constexpr wchar_t kStatus[] = L"Status";
inline constexpr wchar_t kChannel[] = L"Channel";
inline constexpr wchar_t kComStatus[] = L"ComStatus";
inline constexpr wchar_t kSoundNotifyEnable[] = L"SoundNotifyEnable";
inline constexpr wchar_t kTrayIconEnable[] = L"TrayIconEnable";
inline constexpr wchar_t kTrayIconSelected[] = L"TrayIconSelected";
inline constexpr wchar_t kNotify[] = L"Notify";  // subkey; values "%03d" per status number
// Three digits are the minimum, not a limit: 5 gives "005" and 1234 gives "1234".
inline constexpr wchar_t kNotifyValueFormat[] = L"%03d";
inline constexpr wchar_t kPopupPosX[] = L"PopupPOSX";
inline constexpr wchar_t kPopupPosY[] = L"PopupPOSY";
inline constexpr wchar_t kDisplayTips[] = L"DisplayTips";
inline constexpr wchar_t kInkOrderLevel1[] = L"InkOrderLevel_1";
inline constexpr wchar_t kInkOrderLevel2[] = L"InkOrderLevel_2";
inline constexpr wchar_t kInkOrderLevel3[] = L"InkOrderLevel_3";
inline constexpr wchar_t kInkOrderLevel4[] = L"InkOrderLevel_4";
inline constexpr wchar_t kInkOrderDisable[] = L"InkOrderDisable";
inline constexpr wchar_t kIoEnablePopup[] = L"IoEnablePopup";
inline constexpr wchar_t kQbAlreadyPurchased[] = L"QB_AlreadyPurchased";
inline constexpr wchar_t kQbInkReplaced[] = L"QB_INKREPLACED";
inline constexpr wchar_t kQbGetBanner[] = L"QB_GetBanner";
inline constexpr wchar_t kQbShowPromotionDlg[] = L"QB_ShowPromotionDlg";
inline constexpr wchar_t kCsicLastCheck[] = L"CsicLastCheck";
inline constexpr wchar_t kIcJp[] = L"IC_JP";  // subkey of the target key
// The precision pads like "%02d": 3 gives "PopupInk03" and 12 gives "PopupInk12". A reader that
// built "PopupInk3" would miss the key.
inline constexpr wchar_t kPopupInkFormat[] = L"PopupInk%.2d";
inline constexpr wchar_t kPopup[] = L"Popup";
inline constexpr wchar_t kIsPopup[] = L"IsPopup";
inline constexpr wchar_t kInkRemain[] = L"InkRemain";
inline constexpr wchar_t kColor[] = L"Color";
inline constexpr wchar_t kInitialize[] = L"Initialize";
inline constexpr wchar_t kDisable[] = L"Disable";
inline constexpr wchar_t kEnvCheck[] = L"EnvCheck";

inline constexpr unsigned kSettingLive = 0;
inline constexpr unsigned kSettingStale = 255;
inline constexpr unsigned kTimerDefault = 10;
// Far outside real screen coordinates, yet still positive as a signed 32-bit number (1879048192),
// so it survives a conversion between int and unsigned.
inline constexpr unsigned kNoPopupPosition = 0x70000000;

// ---- Library-wide keys -----------------------------------------------------------------------
inline constexpr wchar_t kVro3Key[] = L"Software\\Korva\\VRO3";
inline constexpr wchar_t kLog[] = L"log";
// Spelled "Korva" here and "KORVA" elsewhere; registry key names ignore case, so both spellings
// reach the same parent key.
inline constexpr wchar_t kDebugKey[] = L"Software\\Korva\\VRO3\\Debug";
// GetNationCode reads this string first, and a non-empty one takes precedence over the user's own
// kNation value.
inline constexpr wchar_t kDebugNation[] = L"Debug_Nation";
inline constexpr wchar_t kDebugSysTimeStr[] = L"DebugSysTimeStr";
inline constexpr wchar_t kEnableProgress[] = L"EnableProgress";  // under kDebugKey, machine
inline constexpr wchar_t kGeoKey[] = L"Control Panel\\International\\Geo";
// Windows keeps this per-user location number as a string of decimal digits, so it is read with
// ReadSz and then converted; ReadDword would give its default.
inline constexpr wchar_t kNation[] = L"Nation";
// Windows starts the commands listed in this key's values when a user logs on, under the machine
// or the current user root.
inline constexpr wchar_t kRunKey[] = L"software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Parent of both target lists: under the same root, deleting this tree would remove the target
// keys as well.
inline constexpr wchar_t kVroDataKey[] = L"Software\\KORVA\\VRO3\\VROData";
inline constexpr wchar_t kVroCommonKey[] = L"Software\\KORVA\\VRO3\\VROCommon";
inline constexpr wchar_t kRstFReplace[] = L"RST_FREPLACE";
inline constexpr wchar_t kErrQxApiInUse[] = L"ERR_QXAPIINUSE";
inline constexpr wchar_t kErrOthers[] = L"ERR_OTHERS";
inline constexpr wchar_t kQxApiInfoKey[] = L"Software\\KORVA\\QXAPIInfo";
inline constexpr wchar_t kInstallDir[] = L"InstallDir";
// Not the same name as kQxApiVersion, which is "QXAPI_VERSION" with an underscore. Swapping the
// two constants compiles but looks up a different value.
inline constexpr wchar_t kQxApiVersionValue[] = L"QXAPIVersion";
inline constexpr wchar_t kVersion[] = L"Version";
inline constexpr wchar_t kQxApi2Version[] = L"QXAPI2Version";
inline constexpr wchar_t kQxApi4Version[] = L"QXAPI4Version";
inline constexpr wchar_t kRequestRouterKey[] = L"Software\\KORVA\\QXPrinter\\QXRequestRouter";
inline constexpr wchar_t kShare[] = L"SHARE";
// A complete key path ending in "SHARE4", whereas kShare above is a bare name that needs a key to
// go with it.
inline constexpr wchar_t kShare4Key[] = L"Software\\KORVA\\QXPrinter4\\SHARE4";
inline constexpr wchar_t kWAgentKey[] = L"Software\\KORVA\\QXPrinter\\WAgent";
inline constexpr wchar_t kWAgent2Key[] = L"Software\\KORVA\\QXPrinter\\WAgent2";
// The parent is "QXPrinter4" here but "QXPrinter" for the two agent keys above, so this path
// cannot be formed by changing only the last part.
inline constexpr wchar_t kWAgent4Key[] = L"Software\\KORVA\\QXPrinter4\\WAgent4";
inline constexpr wchar_t kAllowMonitoring[] = L"AllowMonitoring";

// "software\KORVA\" + model + suffix
inline constexpr wchar_t kModelKeyPrefix[] = L"software\\KORVA\\";
// The leading space is part of the key name: with model "X100" the full path is
// "software\KORVA\X100 IO_URL".
inline constexpr wchar_t kIoUrlSuffix[] = L" IO_URL";
// Ends a model key's name, leading space included; kIcJp, without the space, is a subkey name of
// its own.
inline constexpr wchar_t kIcJpSuffix[] = L" IC_JP";
// Ordering overrides of ink slot n (1 to 8) under the " IO_URL" key: "111" to "118".
inline constexpr wchar_t kIoUrlOrderNameFormat[] = L"11%d";
// The number is not padded: 3 gives "InkOrderLast_3", unlike the two-digit form of
// kPopupInkFormat.
inline constexpr wchar_t kInkOrderLastFormat[] = L"InkOrderLast_%d";
inline constexpr wchar_t kBorderLine[] = L"BorderLine";
inline constexpr wchar_t kCustomBtnWhereToBuy[] = L"Custom_BtnWhereToBuy";
inline constexpr wchar_t kCustomBtnRemindMeLater[] = L"Custom_BtnRemindMeLater";
inline constexpr wchar_t kCustomBtnCancel[] = L"Custom_BtnCancel";
inline constexpr wchar_t kCustomMsgMenu[] = L"Custom_MsgMenu";
inline constexpr wchar_t kCustomMsg20[] = L"Custom_Msg20";
inline constexpr wchar_t kCustomMsg10[] = L"Custom_Msg10";
inline constexpr wchar_t kCustomMsg05[] = L"Custom_Msg05";
inline constexpr wchar_t kCustomMsg00[] = L"Custom_Msg00";
inline constexpr wchar_t kEnablePopup[] = L"EnablePopup";
inline constexpr wchar_t kInkOrderUrl[] = L"INK_OrderURL";
inline constexpr wchar_t kInkIntroUrl[] = L"INK_IntroURL";
inline constexpr wchar_t kInkSmartUrl[] = L"INK_SmartURL";
inline constexpr wchar_t kTSupportUrl[] = L"TSupportURL";
// Joined to prefix and model in the same way as the other suffixes: "X100" gives
// "software\KORVA\X100 TS_URL".
inline constexpr wchar_t kTsUrlSuffix[] = L" TS_URL";
// Has no leading backslash, so code that appends it to a key path must add the separator, unlike
// with kInkOrderSubKey.
inline constexpr wchar_t kTsUrlDefaultSubKey[] = L"E";
inline constexpr wchar_t kBrusalJpKey[] = L"software\\KORVA\\BRUSAL_JP";
inline constexpr wchar_t kSiteNo[] = L"SiteNo";
// The dot belongs to the class name. A key's default value is the one read with a null or empty
// value name.
inline constexpr wchar_t kHtmClass[] = L".HTM";  // under HKEY_CLASSES_ROOT, default value

// ---- Driver key: "Software\KORVA\VRO3\Driver\" + driver name --------------------------------
inline constexpr wchar_t kDriverKeyPrefix[] = L"Software\\KORVA\\VRO3\\Driver\\";
inline constexpr wchar_t kProfileKey[] = L"Software\\KORVA\\VRO3\\Profile";  // value = model ID
inline constexpr wchar_t kQxApi32[] = L"QXAPI32";
inline constexpr wchar_t kWAgentType[] = L"WAgentType";
inline constexpr wchar_t kWAgentControlDll[] = L"WAgentControlDll";
inline constexpr wchar_t kAddNetworkName[] = L"ADDNETWORK_NAME";
// A different name from kInstallDir above; the two are not interchangeable.
inline constexpr wchar_t kInstallPath[] = L"InstallPath";
inline constexpr wchar_t kModelID[] = L"ModelID";
inline constexpr wchar_t kProfile[] = L"Profile";
inline constexpr wchar_t kVroSrvName[] = L"VROSRV_NAME";
inline constexpr wchar_t kVroSrvInternalName[] = L"VROSRV_INTERNALNAME";
inline constexpr wchar_t kLocalMonitoringTimer[] = L"LocalMonitoringTimer";
inline constexpr wchar_t kNetworkMonitoringTimer[] = L"NetworkMonitoringTimer";
inline constexpr wchar_t kProgressDllName[] = L"ProgressDllName";
inline constexpr wchar_t kQxApiVersion[] = L"QXAPI_VERSION";
inline constexpr wchar_t kSmrtBrusal[] = L"SMRT_BRUSAL";
inline constexpr wchar_t kInkMonitorName[] = L"INKMONITOR_NAME";
// Ink ordering install data: driver key + "\InkOrder".
inline constexpr wchar_t kInkOrderSubKey[] = L"\\InkOrder";
inline constexpr wchar_t kInkTankType[] = L"InkTankType";
inline constexpr wchar_t kDepExe[] = L"DepExe";
inline constexpr wchar_t kMapFileName[] = L"MapFileName";
// Print servers reached over SNMP: the agent's community (default "zorvex") and the maker's
// private enterprise number (default 4242, two BER bytes: 128 to 16383).
inline constexpr wchar_t kSnmpCommunity[] = L"SnmpCommunity";
// BER stores seven bits per byte, with the top bit set on all but the last. For the default, 4242
// = 33 * 128 + 18, which gives the bytes 0xA1 0x12. A number below 128 would take one byte and one
// above 16383 three, which changes the length of the encoded identifier.
inline constexpr wchar_t kSnmpEnterprise[] = L"SnmpEnterprise";
inline constexpr wchar_t kVRun[] = L"K_VRUN";  // launcher
inline constexpr wchar_t kVIcn[] = L"K_VICN";  // tray-icon program
inline constexpr wchar_t kVEnv[] = L"K_VENV";
inline constexpr wchar_t kVRunDefaultFile[] = L"K_VLNCH1.EXE";
inline constexpr wchar_t kVIcnDefaultFile[] = L"K_VTRAY1.EXE";
// The same file as kVRunDefaultFile: if that program is renamed, both constants have to change
// together.
inline constexpr wchar_t kVEnvDefaultFile[] = L"K_VLNCH1.EXE";
inline constexpr wchar_t kVRcv[] = L"K_VRCV";  // receiving component of one library generation

// ---- Printer data (spooler, per printer) -----------------------------------------------------
inline constexpr wchar_t kVroSetting[] = L"VROSetting";

}  // namespace regnames
