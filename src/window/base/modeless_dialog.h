// Modeless dialog with a message loop of its own: Run returns when the dialog posts its quit.
#pragma once

#include "window/base/dialog_base.h"

class CModelessDialog : public CDialogBase {
  public:
    using CDialogBase::CDialogBase;

    INT_PTR Run(HWND owner) override;
    void End(INT_PTR code) override;

  protected:
    bool ActivateOnCentre() const override { return false; }
};
