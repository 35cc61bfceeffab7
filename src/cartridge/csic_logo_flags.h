// The logo flags of the cartridge slots from a printer status: which slots the RC code selects
// and which of them the logo-check word marks as failed. Plain C++.
#pragma once

#include <array>
#include <cstdint>

#include "cartridge/csic_reply.h"

using CsicLogoFlags = std::array<int, kCsicSlots>;

class CsicWrDlg {
  public:
    // flags = rcMask & ((logoWord >> 8) | logoWord), low four bits; flag i = bit i. Returns
    // the combined bits.
    static int CheckLOGOflagErr(int32_t logoWord, int32_t rcMask, CsicLogoFlags* flags);
};

// 1 when any slot is flagged.
inline bool AnyLogoFlag(const CsicLogoFlags& flags) {
    for (int f : flags)
        if (f == 1) return true;
    return false;
}
