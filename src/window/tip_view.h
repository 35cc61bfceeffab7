// Tip band: rotating tips with a help link each; the ink-low and genuine-cartridge tips come and
// go with the status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/win_handles.h"
#include "window/view_base.h"

class CTipView : public CViewBase {
  public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kPeriod = 3000;
    static constexpr int kTicksPerTip = 5;

    struct Tip {
        UINT textId;
        UINT helpId;
    };

    bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files) override;
    void End() override;
    bool ShowWindow(bool show) override;
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) override;
    void SetDisplayTips(bool display);
    bool DisplayTips() const { return m_bDisplayTips; }
    void ChangeNextTip();
    // One timer tick; every fifth shows the next tip unless the job is about to end.
    void OnTick();

    const std::vector<Tip>& Tips() const { return m_Tips; }
    int CurrentIndex() const { return m_iNowIndex; }
    UINT CurrentHelpId() const;

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    bool Usable(const Tip& tip) const;
    bool HasTip(UINT textId) const;
    void RemoveTip(UINT textId);
    void Restart();
    void ShowCurrent();

    std::vector<Tip> m_Tips;
    UniqueIcon m_TipIcon;  // shown by IDC_TIP_ICON at the window's resolution
    bool m_bInkLowUsable = false;
    bool m_bGenuineUsable = false;
    bool m_bDisplayTips = true;
    int m_iNowIndex = -1;
    int m_nTicks = 0;
    bool m_bTimer = false;
    bool m_bFirstUpdate = true;
    uint32_t m_dwJobId = 0;
    uint32_t m_dwRemain = 0;
    bool m_bRemainValid = false;
};
