// Whether a status number is due a pop-up and a sound, by the user's notification settings.
// Shared by the monitoring poll and the status window.
#pragma once

#include "config/reg_key.h"

// From the settings under the printer's open target key; both 0 when the key is not open.
void DecidePopupAndSound(const CRegKey& target, int statusNo, int* pbPopup, int* pbSound);
