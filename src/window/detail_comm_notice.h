// The communication-error notices the machine settings enable ("VROCommon"), shown once per
// status window at the first communication failure.
#pragma once

#include <windows.h>

class CCommErrorNotice {
  public:
    // Shows the enabled notices the first time it is called; later calls do nothing.
    void ShowOnce(HWND owner, HMODULE resources);
    bool Shown() const { return m_bShown; }

  private:
    bool m_bShown = false;
};
