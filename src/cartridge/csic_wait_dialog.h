// The wait window before printing: when the check is switched on for the model and due for the
// region (or the printer asks for it), judges the cartridges from the printer's status or, when
// the status carries no logo result, from their chips, and warns when one is not genuine.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "cartridge/csic_logo_flags.h"
#include "cartridge/csic_schedule.h"
#include "cartridge/csic_wait_context.h"
#include "window/base/modal_dialog.h"

class CCsicWaitDialog : public CModalDialog {
  public:
    // Answer when the warning was closed otherwise than by its two buttons.
    static constexpr INT_PTR kAnswerOther = 16;
    // Errors of the check (then printing goes on without a warning).
    static constexpr int kErrStatus = -63;  // the printer status could not be read
    static constexpr int kErrNoSlot = -64;  // the RC code selects no slot
    static constexpr int kErrChips = -65;   // the chip query failed

    explicit CCsicWaitDialog(const CsicWaitContext& context);

    using CModalDialog::DoModal;
    // IDOK: go on printing (nothing to warn about, not due, or the user chose to continue);
    // IDCANCEL: the user chose to stop; 16: the warning was closed otherwise; a negative error
    // code of the check above, or -1 when the window could not be made.
    INT_PTR DoModal(const std::wstring& printerName, const std::wstring& datFile);

    // Today: the system date, or the debugging date "DebugSysTimeStr" when it is set.
    static CsicDate Today();

    int ErrorCode() const { return m_nError; }
    const CsicLogoFlags& LogoFlags() const { return m_Flags; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The check ends the window itself.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    void Initialize();
    // The result the window ends with.
    INT_PTR RunCheck();
    INT_PTR DispErrorAndSendEXCmd(const CsicLogoFlags& flags,
                                  const std::array<std::wstring, 4>& names,
                                  const CsicRegion& region, const CsicDate& today);

    CsicWaitContext m_Context;
    std::wstring m_strPrinterName;
    bool m_bRunning = false;
    int m_nError = 0;
    CsicLogoFlags m_Flags{};
};
