// The status window's face: six views stacked as bands, shown, hidden and enabled by dialog type,
// the window height recomputed from the visible bands, the caption and the buttons.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "cartridge/ink_info_dlg.h"
#include "window/button_view.h"
#include "window/dialog_type.h"
#include "window/ink_tank_view.h"
#include "window/message_view.h"
#include "window/progress_view.h"
#include "window/support_view.h"
#include "window/tip_view.h"

class IDetailHost;

class CDialogView {
  public:
    static constexpr int kViews = 6;
    static constexpr int kDefaultMainButton = 1600;

    CDialogView();
    ~CDialogView() = default;
    CDialogView(const CDialogView&) = delete;
    CDialogView& operator=(const CDialogView&) = delete;

    // Registers the ink meter and track bar classes with the resource module, before the
    // template is created; the ink tank view's end releases them.
    static bool RegisterControls(HMODULE module);

    bool Initialize(HWND window, HMODULE module, const std::wstring& datFile,
                    const std::wstring& modelId, IDetailHost* host);
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info);
    // Returns the previous type.
    int ChangeDialogType(int type);
    void Relayout();
    // Type 0 means the current type.
    void ShowByType(int type);
    void SetCaption();
    void End();
    // Owner-draw of the views' controls; true when a view drew it.
    bool DrawItem(UINT control, const DRAWITEMSTRUCT* draw);

    int GetDialogType() const { return m_iDialogType; }
    int GetMainButtonType() const { return m_nMainButton; }
    int GetSubButtonType() const { return m_nSubButton; }
    void SetWindowShown(bool shown) { m_bWindowShown = shown; }

    void SetHtmlViewer(bool present);
    void SetSupportLink(bool present);
    void SetInkTankViewCtrl(bool enabled);
    void SetInkTankViewState(bool shown);
    bool GetInkTankViewState() const { return m_bInkTankViewState; }
    void SetInkOrderLink(bool available);
    void SetInkOrderText(const std::wstring& text);

    CViewBase* View(int index) const { return m_Views[static_cast<size_t>(index)]; }
    CMessageView& MessageView() { return m_MessageView; }
    CProgressView& ProgressView() { return m_ProgressView; }
    CSupportView& SupportView() { return m_SupportView; }
    CInkTankView& InkTankView() { return m_InkTankView; }
    CButtonView& ButtonView() { return m_ButtonView; }
    CTipView& TipView() { return m_TipView; }
    // The cartridge information dialog of the window's cartridge information button.
    CInkInfoDlg& InkInfoDlg() { return m_InkInfoDlg; }

  private:
    void UpdateButtonCondition(const CPrinterStatus* status);
    void SetSystemMenu(int type);

    CInkInfoDlg m_InkInfoDlg;
    CMessageView m_MessageView;
    CProgressView m_ProgressView;
    CSupportView m_SupportView;
    CInkTankView m_InkTankView;
    CButtonView m_ButtonView;
    CTipView m_TipView;
    std::array<CViewBase*, kViews> m_Views;
    bool m_bHtmlViewer = false;
    bool m_bSupportLink = false;
    bool m_bInkTankViewCtrl = false;
    bool m_bInkTankViewState = true;
    HWND m_hWnd = nullptr;
    HMODULE m_hModule = nullptr;
    IDetailHost* m_pHost = nullptr;
    bool m_bWindowShown = true;
    int m_iDialogType = 0;
    int m_nWidth = 0;
    int m_nFrameHeight = 0;    // bottom frame
    int m_nCaptionHeight = 0;  // top frame and caption
    int m_nMainButton = kDefaultMainButton;
    int m_nSubButton = 0;
};
