// Support band: the support button and the button that shows or hides the ink tank view.
#pragma once

#include "window/view_base.h"

class CSupportView : public CViewBase {
  public:
    void SetHtmlViewer(bool present) { m_bHtmlViewer = present; }
    void SetSupportLink(bool present) { m_bSupportLink = present; }
    void SetInkTankViewCtrl(bool enabled) { m_bInkTankViewCtrl = enabled; }
    void SetInkTankViewState(bool shown) { m_bInkTankViewState = shown; }
    bool GetInkTankViewState() const { return m_bInkTankViewState; }
    void SetState(int state) override;
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) override;
    // Without a button to show the band takes no room, so that no empty stripe stays between
    // the message and the inks.
    void GetSize(int* width, int* height) const override;
    void SetInkTankViewCtrlButtonText();

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;
    bool IsControlEnabled(int id) const override;

  private:
    bool m_bHtmlViewer = false;
    bool m_bSupportLink = false;
    bool m_bInkTankViewCtrl = false;
    // Starts as shown, so the first label offers to hide the view.
    bool m_bInkTankViewState = true;
};
