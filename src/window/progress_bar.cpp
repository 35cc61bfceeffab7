/*
 * Takes over the painting of an existing control by subclassing it. Attach installs the window
 * procedure with this object's address as its data, the setters store a value and invalidate the
 * control, and the following paint message makes Paint work out the bar from the stored values.
 * The object must therefore stay at its address while attached. Detach or the destruction of the
 * window ends the link.
 */
#include "window/progress_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "config/win_handles.h"

namespace {
// Identifies the subclass together with SubclassProc; installing and removing must use the same
// pair.
constexpr UINT_PTR kSubclassId = 0x4B57;
}

CProgressBar::~CProgressBar() {
    Detach();
}

bool CProgressBar::Attach(HWND control) {
    Detach();
    if (control == nullptr) return false;
    m_hWnd = control;
    return SetWindowSubclass(control, SubclassProc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void CProgressBar::Detach() {
    if (m_hWnd == nullptr) return;
    RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

void CProgressBar::SetColors(COLORREF foreground, COLORREF background) {
    m_crFore = foreground;
    m_crBack = background;
    Redraw();
}

void CProgressBar::SetRange(int low, int high) {
    m_nLow = low;
    m_nHigh = high;
    Redraw();
}

void CProgressBar::SetPos(int pos) {
    m_nPos = pos;
    Redraw();
}

void CProgressBar::Redraw() const {
    // No background erase is requested, because Paint covers the whole client area itself.
    if (m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CProgressBar::Paint(HDC dc) const {
    RECT rc = {};
    GetClientRect(m_hWnd, &rc);
    UniqueGdiObject back(CreateSolidBrush(m_crBack));
    UniqueGdiObject fore(CreateSolidBrush(m_crFore));
    FillRect(dc, &rc, static_cast<HBRUSH>(back.get()));
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    InflateRect(&rc, -1, -1);
    // Widened before subtracting, as the distance between two int limits can exceed an int.
    long long span = static_cast<long long>(m_nHigh) - m_nLow;
    // An empty or reversed range shows just the background and frame, and the divisions below
    // never meet a zero.
    if (span <= 0) return;
    long long done = std::clamp<long long>(static_cast<long long>(m_nPos) - m_nLow, 0, span);
    RECT fill = rc;
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    switch (m_Direction) {
        case kLeftToRight:
            // Multiplying first keeps the precision: for the range 0 to 100, position 25 and a
            // width of 198 the bar is 198 * 25 / 100 = 49 pixels wide.
            fill.right = rc.left + static_cast<int>(width * done / span);
            break;
        case kRightToLeft:
            fill.left = rc.right - static_cast<int>(width * done / span);
            break;
        case kTopToBottom:
            fill.bottom = rc.top + static_cast<int>(height * done / span);
            break;
        case kBottomToTop:
            fill.top = rc.bottom - static_cast<int>(height * done / span);
            break;
    }
    FillRect(dc, &fill, static_cast<HBRUSH>(fore.get()));
}

LRESULT CALLBACK CProgressBar::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CProgressBar*>(data);
    switch (msg) {
        case WM_ERASEBKGND:
            // Claims the erase as done; erasing before Paint fills the area would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            // Here the sender supplies the device context, so there is no BeginPaint.
            self->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
            // The control can go before this object; with the handle cleared, later setters and
            // Detach leave the dead window alone.
            self->m_hWnd = nullptr;
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}
