// When the status window plays a status sound: once per simple status number, so that a status
// that stays plays nothing until another simple number has been seen. Values only.
#pragma once

class CDetailSoundRule {
  public:
    // bEnabled: the status thread reads its status from the registry and a sound player exists.
    // bSoundFlag: the sound output of the pop-up and sound decision. True when the sound for
    // this simple status number is to be played now.
    bool Decide(bool bEnabled, bool bSoundFlag, int iSimpleStatusNo);

    int LastSound() const { return m_iLastSound; }

  private:
    int m_iLastSound = -1;  // simple status number whose sound was last decided; -1 none
};
