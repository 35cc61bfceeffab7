// Modal twin of the modeless base: the platform's modal dialog call on the same set-up.
#pragma once

#include "window/base/dialog_base.h"

class CModalDialog : public CDialogBase {
  public:
    using CDialogBase::CDialogBase;

    INT_PTR Run(HWND owner) override;
    void End(INT_PTR code) override;

  protected:
    bool ActivateOnCentre() const override { return true; }
};
