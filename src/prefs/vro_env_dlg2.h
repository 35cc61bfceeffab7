// The preferences dialog with the ordering switches (template 101): ink-order offers, the
// promotion banner and the package pop-up.
#pragma once

#include "prefs/vro_env_dlg.h"

class CVroEnvDlg2 : public CVroEnvDlg {
  public:
    explicit CVroEnvDlg2(const PreferenceArgs& args) : CVroEnvDlg(args, 101) {}

    void GetFromReg() override;
    void Exchange(int toMembers) override;
    INT_PTR DoModal(HWND owner) override { return CVroEnvDlg::DoModal(owner); }

  protected:
    BOOL OnInitDialog() override;
    bool SecondForm() const override { return true; }
};

// Chooses the form, runs it and, on OK, re-registers and restarts the tray program. 0 OK,
// 1 cancelled, 253 other, 255 no resource module.
int StatusMonitorSetting(const PreferenceArgs& args);
