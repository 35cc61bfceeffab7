/*
 * Treats a group of dialog controls as one band. Initialize must succeed first, since it stores
 * the dialog handle the other methods look controls up with. Visibility and enabling are kept as
 * flags that ApplyControls combines with the derived view's own rules, while Move shifts the
 * controls and the measured band together.
 */
#include "window/view_base.h"

bool CViewBase::Initialize(HWND dialog, HMODULE module, const ViewFiles&) {
    m_hDialog = dialog;
    m_hModule = module;
    for (int id : Controls()) {
        if (GetDlgItem(dialog, id) == nullptr) return false;
    }
    if (GetDlgItem(dialog, MarkerId()) == nullptr) return false;
    ::ShowWindow(Item(MarkerId()), SW_HIDE);
    MeasureBand();
    return true;
}

void CViewBase::MeasureBand() {
    RECT client = {};
    GetClientRect(m_hDialog, &client);
    RECT marker = {};
    GetWindowRect(Item(MarkerId()), &marker);
    MapWindowPoints(nullptr, m_hDialog, reinterpret_cast<POINT*>(&marker), 2);
    // The band takes the full client width and only its top and bottom from the marker.
    m_rcBand = {0, marker.top, client.right, marker.bottom};
    m_ptLast = {0, marker.top};
}

bool CViewBase::Enable(bool enable) {
    bool previous = m_bEnabled;
    m_bEnabled = enable;
    ApplyControls();
    return previous;
}

bool CViewBase::ShowWindow(bool show) {
    bool previous = m_bVisible;
    m_bVisible = show;
    ApplyControls();
    return previous;
}

void CViewBase::ApplyControls() {
    for (int id : Controls()) {
        HWND item = Item(id);
        bool shown = m_bVisible && IsControlShown(id);
        ::ShowWindow(item, shown ? SW_SHOWNA : SW_HIDE);
        // A hidden control is disabled too, whatever IsControlEnabled says, which keeps it out of
        // keyboard reach.
        EnableWindow(item, m_bEnabled && shown && IsControlEnabled(id));
    }
}

void CViewBase::GetSize(int* width, int* height) const {
    if (width != nullptr) *width = m_rcBand.right - m_rcBand.left;
    if (height != nullptr) *height = m_rcBand.bottom - m_rcBand.top;
}

void CViewBase::Move(int x, int y) {
    // Controls move by a difference, so they keep their layout: a band last at y 100 and moved to
    // 140 shifts each control down by 40.
    int dx = x - m_ptLast.x;
    int dy = y - m_ptLast.y;
    if (dx == 0 && dy == 0) return;
    for (int id : Controls()) MoveControl(id, dx, dy);
    OffsetRect(&m_rcBand, dx, dy);
    m_ptLast = {x, y};
}

void CViewBase::MoveControl(int control, int dx, int dy) {
    HWND item = Item(control);
    if (item == nullptr) return;
    RECT rc = {};
    GetWindowRect(item, &rc);
    MapWindowPoints(nullptr, m_hDialog, reinterpret_cast<POINT*>(&rc), 2);
    SetWindowPos(item, nullptr, rc.left + dx, rc.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CViewBase::SetViewStatus(const CPrinterStatus*, const CProgressInfo*) {}

bool CViewBase::DrawItem(UINT, const DRAWITEMSTRUCT*) {
    return false;
}
