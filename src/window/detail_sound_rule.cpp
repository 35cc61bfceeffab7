/*
 * Remembers the last simple status number, even a silent one; disabling forgets it.
 */
#include "window/detail_sound_rule.h"

bool CDetailSoundRule::Decide(bool bEnabled, bool bSoundFlag, int iSimpleStatusNo) {
    if (!bEnabled) {
        m_iLastSound = -1;
        return false;
    }
    if (iSimpleStatusNo == m_iLastSound) return false;
    m_iLastSound = iSimpleStatusNo;
    return bSoundFlag;
}
