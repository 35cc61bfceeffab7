/*
 * Holds the preferences decisions as pure functions: each result depends on the arguments alone,
 * and unexpected values fall to a defined default.
 */
#include "prefs/pref_rules.h"

#include <iterator>

int OnOffSetting(uint32_t value) {
    return value == 1 ? 1 : 0;
}

int TrayPictureSetting(uint32_t value) {
    return value >= 1 && value <= 3 ? static_cast<int>(value) : 0;
}

unsigned PreviewBitmapId(int trayEnabled, int picture) {
    static constexpr unsigned kBitmaps[] = {501, 502, 503, 500};
    // Index 3 is the plain picture for a switched-off icon. With the icon on, picture 2 gives 503,
    // while an invalid 7 becomes index 0 and gives 501.
    const int index = trayEnabled ? TrayPictureSetting(static_cast<uint32_t>(picture)) : 3;
    return kBitmaps[index];
}

int NotifyItemNumber(int index) {
    static constexpr int kNumbers[] = {12, 11, 9, 501};
    return index >= 0 && index < static_cast<int>(std::size(kNumbers)) ? kNumbers[index] : 0;
}

uint32_t HelpContextFor(int controlId, bool secondForm) {
    switch (controlId) {
        case 100:
        case 101:
            return 0x3000;
        case 220:
        case 200:
        case 201:
        case 202:
        case 203:
            return 0x3005;
        case 221:
        case 204:
        case 206:
        case 205:
        case 207:
        case 222:
        case 223:
            return 0x3010;
        case 208:
            return 0x3015;
        case 31036:
        case 31038:
            return secondForm ? 0x3020 : 0;
        case 31037:
            return secondForm ? 0x3025 : 0;
        default:
            return 0;
    }
}

int SettingResultFor(intptr_t dialogResult) {
    if (dialogResult == 1) return 0;
    if (dialogResult == 2) return 1;
    return 253;
}

int AgentRequestForMode(int mode) {
    if (mode == 0) return 3;
    if (mode == 1) return 2;
    return 1;
}

bool UseSecondForm(bool smartModuleNamed, bool smartModuleExists, bool siteNumberSet) {
    return smartModuleNamed ? smartModuleExists : siteNumberSet;
}

PromotionAdjust AdjustPromotion(bool bannerOn, bool valueExists, uint32_t value) {
    // A missing value is never created and a stored 1 is never touched. Any other stored value
    // becomes 0 with the banner on and is deleted with it off.
    if (!valueExists || value == 1) return PromotionAdjust::kKeep;
    return bannerOn ? PromotionAdjust::kWriteZero : PromotionAdjust::kDelete;
}

ServiceAction SharedServiceAction(bool serviceExists, bool agentStepOk, bool enabling,
                                  bool shared) {
    // A shared printer gets a missing service whatever the agent step returned, and loses an
    // existing one only after a successful step that was not enabling. If the printer is not
    // shared, an existing service is removed in every case.
    if (!serviceExists && ((agentStepOk && enabling) || shared)) return ServiceAction::kInstall;
    if (serviceExists && (!shared || (agentStepOk && !enabling))) return ServiceAction::kRemove;
    return ServiceAction::kNone;
}
