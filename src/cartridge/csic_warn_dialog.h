// The logo warning: which cartridges carry no genuine logo, and whether to go on with them.
// Four variants share this skeleton; they differ in template and in the layout applied on
// top of it (colours, font weights, icon placement). Answers: 1 first button (continue),
// 2 second button (stop), 16 the window was closed otherwise.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "cartridge/csic_logo_flags.h"
#include "config/win_handles.h"
#include "window/base/modal_dialog.h"

struct CsicWarnLayout {
    COLORREF crBackground;  // CLR_INVALID: the system's dialog colour
    std::array<COLORREF, 5> crText;
    std::array<int, 5> nWeight;
    POINT ptIcon;  // dialog units
    SIZE szIcon;   // pixels
};

class CCsicFY06WrDlg : public CModalDialog {
  public:
    static constexpr INT_PTR kAnswerClosed = 16;

    // slotNames: the cartridge text of each slot (used for flagged slots only).
    CCsicFY06WrDlg(HINSTANCE resModule, const CsicLogoFlags& flags, std::wstring printerName,
                   std::array<std::wstring, 4> slotNames, int regionFlag,
                   std::wstring helpFile = {});
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    // The text of the cartridge list (one flagged slot per line).
    const std::wstring& CartridgeList() const { return m_strCartridges; }

  protected:
    CCsicFY06WrDlg(UINT idTemplate, const CsicWarnLayout& layout, HINSTANCE resModule,
                   const CsicLogoFlags& flags, std::wstring printerName,
                   std::array<std::wstring, 4> slotNames, int regionFlag, std::wstring helpFile);
    void MakeMsgString();
    void SetControlAttributes();

  private:
    void OnHelp();

    CsicWarnLayout m_Layout;
    CsicLogoFlags m_Flags;
    std::wstring m_strPrinterName;
    std::array<std::wstring, 4> m_SlotNames;
    int m_nRegionFlag;
    std::wstring m_strHelpFile;
    std::wstring m_strCartridges;
    UniqueGdiObject m_hBrush;
    UniqueGdiObject m_hBoldFont;
    UniqueIcon m_hIcon;
};

#define KV_CSIC_WARN_VARIANT(Name)                                                               \
    class Name : public CCsicFY06WrDlg {                                                         \
      public:                                                                                    \
        Name(HINSTANCE resModule, const CsicLogoFlags& flags, std::wstring printerName,          \
             std::array<std::wstring, 4> slotNames, int regionFlag, std::wstring helpFile = {}); \
    }
KV_CSIC_WARN_VARIANT(CCsicFY06WrDlg2);
KV_CSIC_WARN_VARIANT(CCsicFY06WrDlg3);
KV_CSIC_WARN_VARIANT(CCsicFY06WrDlg4);
#undef KV_CSIC_WARN_VARIANT

// Shows the warning of a variant (0 to 3) owned by `owner`; the default variant when the
// variant's template is missing from the resource module. Returns the answer, or -1 when no
// warning could be shown.
INT_PTR ShowCsicWarning(HWND owner, HINSTANCE resModule, int variant, const CsicLogoFlags& flags,
                        const std::wstring& printerName,
                        const std::array<std::wstring, 4>& slotNames, int regionFlag,
                        const std::wstring& helpFile);
