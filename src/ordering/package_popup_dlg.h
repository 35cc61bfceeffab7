// The tray side's package pop-up: the printer's remaining ink on one gauge per ink and a short
// offer, answered with "Order Ink" (the dialog ends with IDC_PKG_ORDER) or "Close" (IDCANCEL).
// The dialog only shows; its caller starts the ordering program.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "config/win_handles.h"
#include "ordering/ink_order_rules.h"
#include "window/base/modal_dialog.h"

class CSectorGraph;

struct PackagePopUpContent {
    std::wstring strPrinter;
    std::wstring strTitle;       // heading; empty: the resource module's
    std::wstring strText;        // offer text; empty: the resource module's
    std::vector<OrderInk> inks;  // slot order; the first four are shown, none: "not reported"
    uint32_t dwLowBorder = kDefaultBorderLines[0];  // at or below it an ink counts as low
};

// How one ink is shown: gauge value and state, and which level text goes below it.
struct PackageGaugeView {
    enum Label { kPercent, kPercentLow, kEmpty, kUnknown, kReplace, kCheck };
    int nValue = 0;
    int nState = 0;  // CSectorGraph state
    Label label = kPercent;
};
PackageGaugeView GaugeViewForLevel(uint8_t level, uint32_t lowBorder);

// The heading is one line of at most 80 characters, the offer text at most 260; longer ones
// are cut so that the dialog never clips them.
inline constexpr size_t kPackageTitleChars = 80;
inline constexpr size_t kPackageTextChars = 260;
std::wstring FitPackageTitle(const std::wstring& title);
std::wstring FitPackageText(const std::wstring& text);

class CPackagePopUpDlg : public CModalDialog {
  public:
    CPackagePopUpDlg(HINSTANCE resModule, PackagePopUpContent content);
    ~CPackagePopUpDlg() override;

    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void SetTexts();
    void ShowInks();
    std::wstring InkName(const OrderInk& ink, int slot) const;
    std::wstring LevelText(const OrderInk& ink, const PackageGaugeView& view) const;

    PackagePopUpContent m_Content;
    std::vector<std::unique_ptr<CSectorGraph>> m_Gauges;
    UniqueGdiObject m_TitleFont;
};
