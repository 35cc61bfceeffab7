// Progress band: document, counters, media, remaining time, progress bar, the printing
// animation and the stop and pause buttons of the job that is printing.
#pragma once

#include <cstdint>
#include <string>

#include "window/animated_picture.h"
#include "window/owner_draw_button.h"
#include "window/progress_bar.h"
#include "window/view_base.h"

// Keeps the controls of the band and a small cache of what they last showed. SetViewStatus drives
// the private setters, which compare new values with that cache before they touch a window.
class CProgressView : public CViewBase {
  public:
    bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files) override;
    void End() override;
    bool ShowWindow(bool show) override;
    void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info) override;
    bool DrawItem(UINT control, const DRAWITEMSTRUCT* draw) override;

    // Only stores the handle; the pictures receive it in Initialize, so a later call does not
    // reach them.
    void SetBitmapModule(HMODULE module) { m_hBitmapModule = module; }
    void SetInkOrderLink(bool available);
    void SetInkOrderText(const std::wstring& text);

    const CProgressBar& Bar() const { return m_Bar; }
    const CAnimatedPicture& Animation() const { return m_Animation; }

  protected:
    const std::vector<int>& Controls() const override;
    int MarkerId() const override;
    bool IsControlShown(int id) const override;

  private:
    void SetText(int id, const std::wstring& text) const;
    void SetMedia(const struct PMJobRecord& record);
    void SetPause(bool paused);

    CAnimatedPicture m_Animation;
    CAnimatedPicture m_Fixed;
    CProgressBar m_Bar;
    COwnerDrawButton m_InkOrder;
    HMODULE m_hBitmapModule = nullptr;
    bool m_bInkOrderLink = false;
    // Tells "no media shown yet" apart from a record whose codes are all 0.
    bool m_bHaveMedia = false;
    // The codes of the media text now shown; a difference in one of them rebuilds it.
    uint16_t m_wPaperSource = 0;
    uint16_t m_wMediaType = 0;
    uint16_t m_wPaperSize = 0;
    // Job for which the stop and pause buttons were last enabled.
    uint32_t m_dwJobId = 0;
    int m_nPaused = -1;  // -1 until the first record
};
