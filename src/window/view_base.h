// One band of the status window: a group of template controls that is shown, hidden, enabled
// and moved as a whole, and refreshed from the status and job records.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CPrinterStatus;
class CProgressInfo;

struct ViewFiles {
    std::wstring datFile;
    std::wstring modelId;
};

class CViewBase {
  public:
    CViewBase() = default;
    virtual ~CViewBase() = default;
    CViewBase(const CViewBase&) = delete;
    CViewBase& operator=(const CViewBase&) = delete;

    // Finds the controls and measures the band; false when a control is missing.
    virtual bool Initialize(HWND dialog, HMODULE module, const ViewFiles& files);
    virtual void End() {}
    virtual bool IsEnabled() const { return m_bEnabled; }
    // Returns the previous flag.
    virtual bool Enable(bool enable);
    virtual bool IsVisible() const { return m_bVisible; }
    virtual bool ShowWindow(bool show);
    virtual bool SetDefaultFocus() { return false; }
    virtual void GetSize(int* width, int* height) const;
    // Moves every control by the difference from the band's last position (client pixels).
    virtual void Move(int x, int y);
    virtual void SetViewStatus(const CPrinterStatus* status, const CProgressInfo* info);
    virtual bool DrawItem(UINT control, const DRAWITEMSTRUCT* draw);
    virtual void MoveControl(int control, int dx, int dy);

    int GetState() const { return m_nState; }
    virtual void SetState(int state) { m_nState = state; }
    POINT GetPosition() const { return m_ptLast; }

  protected:
    // The view's controls (shown and enabled with it) and its hidden band marker.
    virtual const std::vector<int>& Controls() const = 0;
    virtual int MarkerId() const = 0;
    // Whether a control of the view is shown right now; views hide some by their own rules.
    virtual bool IsControlShown(int) const { return true; }
    virtual bool IsControlEnabled(int id) const { return IsControlShown(id); }
    // Re-applies visibility and enabling to every control.
    void ApplyControls();
    void MeasureBand();
    HWND Item(int id) const { return GetDlgItem(m_hDialog, id); }

    HWND m_hDialog = nullptr;
    HMODULE m_hModule = nullptr;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    int m_nState = 0;
    RECT m_rcBand = {};
    POINT m_ptLast = {};
};
