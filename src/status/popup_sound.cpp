/*
 * Reads the general sound value, then the pop-up value of one status number, and combines them bit
 * by bit.
 */
#include "status/popup_sound.h"

#include <cwchar>

#include "config/registry_names.h"

void DecidePopupAndSound(const CRegKey& target, int statusNo, int* pbPopup, int* pbSound) {
    *pbPopup = 0;
    *pbSound = 0;
    if (!target.IsOpen()) return;
    const DWORD sound = target.ReadDword(regnames::kSoundNotifyEnable, 0);
    *pbSound = static_cast<int>(sound);
    CRegKey notify;
    // Without this key the pop-up stays 0, while the sound keeps the general value set above.
    if (!notify.Open(target.Handle(), regnames::kNotify, false, KEY_READ)) return;
    wchar_t name[16];
    // Padded to three digits: status 7 reads the value "007".
    swprintf(name, 16, L"%03d", statusNo);
    const int popup = static_cast<int>(notify.ReadDword(name, 0));
    *pbPopup = popup;
    *pbSound = static_cast<int>(sound) & popup;
}
