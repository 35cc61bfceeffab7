// Decisions of the preferences dialog and the tray start, free of the platform so that each
// can be checked against a table.
#pragma once

#include <cstdint>

// "SoundNotifyEnable", "TrayIconEnable" and the second form's switches: only 1 is on.
int OnOffSetting(uint32_t value);
// "TrayIconSelected": 1 to 3, anything else 0.
int TrayPictureSetting(uint32_t value);
// Bitmap of the tray preview: the picture when the tray icon is on, else the plain one (500).
unsigned PreviewBitmapId(int trayEnabled, int picture);
// The item number of notification item k (strings 1001 + k); 0 past the table.
int NotifyItemNumber(int index);
// Help context of a control (or of the dialog, 100 or 101); 0 when it has none.
uint32_t HelpContextFor(int controlId, bool secondForm);
// StatusMonitorSetting's result for a dialog result: 0 OK, 1 cancelled, 253 anything else.
int SettingResultFor(intptr_t dialogResult);
// Agent control request for an agent switch mode: 0 uninstall (3), 1 install and start (2),
// other install (1).
int AgentRequestForMode(int mode);

// The second form is used when the smart ordering module is named and present, or, when it is
// not named, when the model has an ordering site number.
bool UseSecondForm(bool smartModuleNamed, bool smartModuleExists, bool siteNumberSet);

// What storing does to "QB_ShowPromotionDlg".
enum class PromotionAdjust { kKeep, kWriteZero, kDelete };
PromotionAdjust AdjustPromotion(bool bannerOn, bool valueExists, uint32_t value);

// What the shared-printer monitoring service needs after the agent step.
enum class ServiceAction { kNone, kInstall, kRemove };
ServiceAction SharedServiceAction(bool serviceExists, bool agentStepOk, bool enabling, bool shared);
