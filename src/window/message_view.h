// Message band: the status title in a larger font, the message, the animated status picture and
// the trouble-shooting offer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/win_handles.h"
#include "status/status_class_info.h"
#include "window/animated_picture.h"
#include "window/view_base.h"

class CMessageView : public CViewBase {
  public:
    static constexpr int kModeDetail = 2;
    static constexpr int kMaxMode = 5;
    static constexpr UINT kDefaultPicture = 511;

    bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files) override;
    void End() override;
    bool ShowWindow(bool show) override;
    // The detail mode's band fits its texts; the other modes keep the template's band.
    void GetSize(int* width, int* height) const override;
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) override;
    // Modes 0 to 5; false for others.
    bool SetMode(int mode);
    int GetMode() const { return m_nMode; }
    void SetBitmapModule(HMODULE module) { m_hBitmapModule = module; }

    const CAnimatedPicture& Picture() const { return m_Picture; }

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;

    // Shows the picture row's picture; the default picture when it names none that loads.
    void SetPicture(const std::array<int32_t, kPictureColumns>& row);

  private:
    void SetTitle(UINT titleId);
    // Places the controls of the mode and measures the detail band.
    void Arrange();
    int TextHeight(int control, int width) const;

    CAnimatedPicture m_Picture;
    CAnimatedPicture m_Fixed;
    HMODULE m_hBitmapModule = nullptr;
    UniqueGdiObject m_TitleFont;
    UniqueIcon m_TroubleIcon;  // shown by IDC_TROUBLE_ICON at the window's resolution
    int m_nMode = 1;
    bool m_bTrouble = false;
    std::wstring m_strMessage;
    // Template rectangles, relative to the band's top.
    RECT m_rcTitle = {};
    RECT m_rcMessage = {};
    RECT m_rcFixed = {};
    RECT m_rcPicture = {};
    RECT m_rcTroubleIcon = {};
    RECT m_rcTroubleButton = {};
    int m_nDetailHeight = 0;
};
