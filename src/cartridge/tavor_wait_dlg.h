// The wait window of the genuine cartridge query: judges the cartridges of one printer from its
// status (RC code and logo-check word) or, when the status has no logo result, from the chips;
// warns when a logo error is found.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "cartridge/csic_logo_flags.h"
#include "cartridge/csic_wait_context.h"
#include "window/base/modal_dialog.h"

// The summary handed to the caller: logo error found, then the warning's answer.
struct CsicGenuineSummary {
    int32_t nLogoError = 0;
    int32_t nAnswer = 1;  // 2 when the user chose the second button
};

struct CsicGenuineRecord {
    uint8_t m1 = 0;
    uint8_t m2 = 0;
    int32_t nLogoError = 0;
};

class CTavorWaitDlg : public CModalDialog {
  public:
    explicit CTavorWaitDlg(const CsicWaitContext& context);

    // With the dialog flag the wait window shows while the check runs (and the warning when a
    // logo error is found); without it, or when the window cannot be made, the check runs
    // without any window. 0 or the check's error code (-50, -63, -64, -65).
    int DoModal(const std::wstring& printerName, int dialogFlag);

    const CsicGenuineSummary& Summary() const { return m_Summary; }
    const std::array<CsicGenuineRecord, 4>& Records() const { return m_Records; }

    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The check ends the window itself.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    void Initialize();
    void RunCheck();
    void DispError(const CsicLogoFlags& flags, const std::array<std::wstring, 4>& names);

    CsicWaitContext m_Context;
    std::wstring m_strPrinterName;
    bool m_bShowWindow = false;
    bool m_bRunning = false;
    int m_nError = 0;
    CsicGenuineSummary m_Summary;
    std::array<CsicGenuineRecord, 4> m_Records{};
};
