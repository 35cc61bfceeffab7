/*
 * Runs a half-circle gauge as a child window that finds its object through a pointer in the
 * window's extra bytes. Create takes a reference on the window class and hands the object to
 * CreateWindowExA; WndProc stores it at WM_NCCREATE and passes paint requests to it. The setters
 * limit their input and merely invalidate, so drawing happens later in Paint, through an
 * off-screen buffer, with the state deciding which parts Draw shows. Destroy drops the window and
 * then the class reference; when the dialog destroys the window first, WndProc makes the object
 * give up the handle.
 */
#include "window/controls/sector_graph.h"

#include <algorithm>

#include "window/base/dpi_scale.h"
#include "window/base/scaled_icon.h"
#include "window/base/window_dpi.h"
#include "window/controls/control_classes.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/offscreen_buffer.h"
#include "window/controls/sector_graph_geometry.h"

namespace {

constexpr int kNeedleWidth = 4;
// A fraction of the half-axes, not pixels, so the needle grows with the gauge and ends inside the
// arc.
constexpr double kNeedleLength = 0.85;
constexpr int kHubRadius = 7;
constexpr int kMarkerRadius = 4;
constexpr int kMarkerInside = 5;

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it, so WndProc
// tests the result before use.
CSectorGraph* From(HWND hWnd) {
    return reinterpret_cast<CSectorGraph*>(::GetWindowLongPtrA(hWnd, 0));
}

void Disc(HDC dc, int x, int y, int r, COLORREF colour) {
    // Brush and pen are declared before the selections and so destroyed after them; GDI does not
    // delete an object that is still selected. The pen has the brush's colour, so no outline
    // shows, and the + 1 below makes up for Ellipse leaving out its right and bottom edges.
    UniqueGdiObject brush(::CreateSolidBrush(colour));
    UniqueGdiObject pen(::CreatePen(PS_SOLID, 0, colour));
    ScopedSelect selBrush(dc, brush.get());
    ScopedSelect selPen(dc, pen.get());
    ::Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
}

}  // namespace

CSectorGraph::CSectorGraph(HMODULE icons) : m_hIcons(icons) {}

CSectorGraph::~CSectorGraph() {
    Destroy();
}

bool CSectorGraph::Create(HWND dialog, int placeholderId) {
    // Lets Create be called again: an earlier window and class reference go first.
    Destroy();
    const HWND placeholder = ::GetDlgItem(dialog, placeholderId);
    if (placeholder == nullptr) return false;
    if (!AcquireSectorGraphClass()) return false;
    // Set as soon as the class reference is held, so that Destroy gives it back even when creating
    // the window fails.
    m_bRegistered = true;
    // GetWindowRect delivers screen coordinates, but a child window is placed in its parent's
    // client coordinates, hence the mapping.
    RECT rc;
    ::GetWindowRect(placeholder, &rc);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rc), 2);
    ::ShowWindow(placeholder, SW_HIDE);
    // WndProc already receives messages during this call, while m_hWnd is still empty; Paint
    // returns early until the handle is stored.
    m_hWnd.reset(::CreateWindowExA(0, kSectorGraphClassName, "", WS_CHILD | WS_VISIBLE, rc.left,
                                   rc.top, rc.right - rc.left, rc.bottom - rc.top, dialog, nullptr,
                                   nullptr, this));
    if (!m_hWnd) {
        Destroy();
        return false;
    }
    return true;
}

void CSectorGraph::Destroy() {
    // The window has to go before the class reference, since a class cannot be unregistered while
    // a window of it exists.
    m_hWnd.reset();
    if (m_bRegistered) {
        m_bRegistered = false;
        ReleaseSectorGraphClass();
    }
}

void CSectorGraph::SetValue(int value) {
    m_nValue = std::clamp(value, 0, 100);
    Redraw();
}

void CSectorGraph::SetThreshold(int threshold) {
    m_nThreshold = std::clamp(threshold, 0, 100);
    Redraw();
}

void CSectorGraph::SetState(int state) {
    // A number outside the enum falls back to Normal instead of being kept.
    m_nState = state >= Normal && state <= Pattern ? state : Normal;
    Redraw();
}

void CSectorGraph::Redraw() {
    if (m_hWnd) ::InvalidateRect(m_hWnd.get(), nullptr, FALSE);
}

LRESULT CALLBACK CSectorGraph::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    CSectorGraph* graph = From(hWnd);
    switch (msg) {
        case WM_NCDESTROY:
            // Destroyed with its dialog: the object no longer owns a window.
            ::SetWindowLongPtrA(hWnd, 0, 0);
            // release drops the handle without destroying it; otherwise a later Destroy would act
            // on a window that is already gone.
            if (graph != nullptr && graph->m_hWnd.get() == hWnd) graph->m_hWnd.release();
            break;
        case WM_ERASEBKGND:
            // Claims the background as erased, since Draw fills the whole client area itself;
            // erasing first would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(hWnd, &ps);
            if (dc != nullptr && graph != nullptr) graph->Paint(dc);
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (graph != nullptr) graph->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            break;
    }
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

void CSectorGraph::Paint(HDC target) {
    if (target == nullptr || !m_hWnd) return;
    RECT rc;
    ::GetClientRect(m_hWnd.get(), &rc);
    COffscreenBuffer buffer(target, rc.right, rc.bottom);
    if (!buffer.IsValid()) return;
    Draw(buffer.Dc(), rc);
    buffer.CopyTo(target, false, 0);
}

void CSectorGraph::Draw(HDC dc, const RECT& rc) {
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    const GaugeLayout g = ComputeGaugeLayout(rc.left, rc.top, rc.right, rc.bottom);
    // Too small for a readable gauge: just the button-face background remains.
    if (g.rx < 4 || g.ry < 4) return;
    // GDI leaves out the right and bottom edge of a bounding box, hence the + 1 on both.
    const int l = g.cx - g.rx, t = g.cy - g.ry, r = g.cx + g.rx + 1, b = g.cy + g.ry + 1;
    // These three states show a grey half disc without sector, marker or needle.
    const bool unknown = m_nState == Unknown || m_nState == Absent || m_nState == Failed;
    // Needle, hub, marker and icon are designed at 96 dots per inch.
    const int dpi = GetWindowDpi(m_hWnd.get());

    // The half disc: fill, state grey or the 8 x 8 pattern.
    UniqueGdiObject outline(::CreatePen(PS_SOLID, ScaleLineForDpi(1, dpi), m_crOutline));
    UniqueGdiObject back;
    if (m_nState == Pattern) {
        // One WORD per row, because CreateBitmap expects rows padded to 16 bits. In a monochrome
        // pattern brush 0 bits take the text colour and 1 bits the background colour, which is why
        // both are set on dc below.
        static const WORD kBits[8] = {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11};
        UniqueGdiObject bits(::CreateBitmap(8, 8, 1, 1, kBits));
        back.reset(::CreatePatternBrush(static_cast<HBITMAP>(bits.get())));
        ::SetTextColor(dc, m_crPattern);
        ::SetBkColor(dc, m_crFill);
    } else {
        back.reset(::CreateSolidBrush(unknown ? m_crState : m_crFill));
    }
    {
        // Pie runs counter-clockwise from its first radial point to its second, so going from the
        // right end to the left end covers the upper half.
        ScopedSelect selPen(dc, outline.get());
        ScopedSelect selBrush(dc, back.get());
        ::Pie(dc, l, t, r, b, g.cx + g.rx, g.cy, g.cx - g.rx, g.cy);
    }
    const double sweep = GaugeSweepDegrees(m_nValue);
    if (!unknown && m_nState != Pattern && sweep > 0.0) {
        const COLORREF colour =
            GaugeBelowThreshold(m_nValue, m_nThreshold) ? m_crBelow : m_crRemain;
        UniqueGdiObject brush(::CreateSolidBrush(colour));
        ScopedSelect selPen(dc, outline.get());
        ScopedSelect selBrush(dc, brush.get());
        const GaugePoint end = GaugePointAt(g, sweep, 1.0);
        // The sector reaches from the value's point back to the left end. A full sweep uses the
        // exact right end, so rounding of the computed point cannot change the half disc.
        if (sweep >= 180.0) {
            ::Pie(dc, l, t, r, b, g.cx + g.rx, g.cy, g.cx - g.rx, g.cy);
        } else {
            ::Pie(dc, l, t, r, b, end.x, end.y, g.cx - g.rx, g.cy);
        }
    }
    // Icons of the low and out states, centred in the half disc.
    const int icon = m_nState == Low                           ? kGaugeIconLow
                     : (m_nState == Out || m_nState == Failed) ? kGaugeIconOut
                                                               : 0;
    if (icon != 0 && m_hIcons != nullptr) {
        // Limited by the half-axes so that the icon stays within a small gauge.
        const int size = std::min({ScaleForDpi(32, dpi), g.rx, g.ry});
        UniqueIcon hIcon(LoadIconOfSize(m_hIcons, static_cast<UINT>(icon), size));
        if (hIcon) {
            ::DrawIconEx(dc, g.cx - size / 2, g.cy - g.ry / 2 - size / 2, hIcon.get(), size, size,
                         0, nullptr, DI_NORMAL);
        }
    }
    // Placed after the icon because Failed counts as unknown and still shows its icon.
    if (unknown) return;
    // Marker at the threshold, when it lies well inside the control.
    const GaugePoint marker = GaugePointAt(g, GaugeSweepDegrees(m_nThreshold), 1.0);
    const int inside = ScaleForDpi(kMarkerInside, dpi);
    if (m_nThreshold > 0 && marker.x - rc.left >= inside && rc.right - marker.x >= inside &&
        marker.y - rc.top >= inside && rc.bottom - marker.y >= inside) {
        Disc(dc, marker.x, marker.y, ScaleForDpi(kMarkerRadius, dpi), m_crMarker);
    }
    // Needle and hub.
    const GaugePoint tip = GaugePointAt(g, std::clamp(m_nValue, 0, 100) * 1.8, kNeedleLength);
    {
        // The needle uses value * 1.8 without the empty cut-off of GaugeSweepDegrees: at 50 it
        // stands upright at 90 degrees, and at 1 it has already moved 1.8 degrees although no
        // sector is filled.
        UniqueGdiObject pen(::CreatePen(PS_SOLID, ScaleLineForDpi(kNeedleWidth, dpi), m_crNeedle));
        ScopedSelect selPen(dc, pen.get());
        ::MoveToEx(dc, g.cx, g.cy, nullptr);
        ::LineTo(dc, tip.x, tip.y);
    }
    // Drawn last so that the hub covers the start of the needle.
    Disc(dc, g.cx, g.cy, ScaleForDpi(kHubRadius, dpi), m_crNeedle);
}
