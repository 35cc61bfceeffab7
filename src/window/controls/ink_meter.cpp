/*
 * Runs the ink meter window, whose object is made at WM_NCCREATE, kept in the window's extra bytes
 * at offset 0 and deleted at WM_NCDESTROY. WM_USER commands change the state block and then
 * invalidate the window. WM_PAINT and WM_PRINTCLIENT both draw that state through an off-screen
 * buffer. The window class must reserve extra bytes for one pointer.
 */
#include "window/controls/ink_meter.h"

#include <memory>

#include "window/base/window_dpi.h"
#include "window/controls/ink_meter_painter.h"
#include "window/controls/offscreen_buffer.h"

namespace {

constexpr int kPaletteGreys = 64;

HPALETTE MakeGreyPalette() {
    // Laid out like LOGPALETTE, but with room for 64 entries instead of its one, which is what
    // makes the cast below work.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[kPaletteGreys];
    } pal{0x300, kPaletteGreys, {}};
    for (int n = 0; n < kPaletteGreys; ++n) {
        // The ramp runs from 0 at n = 0 to 251 at n = 63 (63 * 255 / 64).
        const BYTE grey = static_cast<BYTE>(n * 255 / kPaletteGreys);
        pal.entries[n] = {grey, grey, grey, 0};
    }
    return ::CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
}

CInkMeter* From(HWND hWnd) {
    return reinterpret_cast<CInkMeter*>(::GetWindowLongPtrA(hWnd, 0));
}

}  // namespace

CInkMeter::CInkMeter(HWND hWnd) : m_hWnd(hWnd), m_hPalette(MakeGreyPalette()) {
    InitInkMeterState(m_State);
}

const InkMeterState* CInkMeter::StateOf(HWND hWnd) {
    char name[32] = {};
    // The class is checked before the slot is read, because another class may keep something else
    // at offset 0. Class names ignore case, and so does the comparison.
    if (::GetClassNameA(hWnd, name, sizeof name) == 0 || lstrcmpiA(name, kInkMeterClassName) != 0) {
        return nullptr;
    }
    const CInkMeter* meter = From(hWnd);
    return meter != nullptr ? &meter->m_State : nullptr;
}

LRESULT CALLBACK CInkMeter::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto meter = std::unique_ptr<CInkMeter>(new (std::nothrow) CInkMeter(hWnd));
        // FALSE here makes the window's creation fail, so no meter window exists without its
        // object.
        if (!meter) return FALSE;
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(meter.release()));
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    CInkMeter* meter = From(hWnd);
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, 0, 0);
        // The slot is already empty at this point, so a later message finds no dangling pointer.
        delete meter;
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    // Some messages can arrive before WM_NCCREATE, when there is no object yet.
    if (meter == nullptr) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    return meter->OnMessage(msg, wParam, lParam);
}

LRESULT CInkMeter::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_USER:
            OnCommand(static_cast<int32_t>(wParam), reinterpret_cast<const InkMeterBlock*>(lParam));
            return 0;
        case WM_ENABLE:
            SetInkMeterEnabled(m_State, wParam != FALSE);
            Repaint();
            return 0;
        case WM_LBUTTONDOWN: {
            const int32_t command = m_State.words[INKW_CLICK_COMMAND];
            const HWND parent = ::GetParent(m_hWnd);
            // Only the low word is sent, so the parent sees notification code 0, the same as for a
            // button click.
            if (command != kInkNoClickCommand && parent != nullptr) {
                ::SendMessageA(parent, WM_COMMAND, LOWORD(command),
                               reinterpret_cast<LPARAM>(m_hWnd));
            }
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the erasing as done; the background is drawn in the buffer, which avoids
            // flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(m_hWnd, &ps);
            if (dc != nullptr) Paint(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
    }
}

void CInkMeter::OnCommand(int32_t command, const InkMeterBlock* block) {
    ApplyInkMeterCommand(m_State, command, block);
    Repaint();
}

void CInkMeter::Repaint() {
    const HWND parent = ::GetParent(m_hWnd);
    // An opaque meter covers all that lies behind it, so redrawing its own window is enough.
    if (m_State.words[INKW_OPAQUE] != 0 || parent == nullptr) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    // Transparent: the dialog behind must be drawn again before the meter goes over it.
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    ::InvalidateRect(parent, &rc, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CInkMeter::Paint(HDC target) {
    if (target == nullptr) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    COffscreenBuffer buffer(target, client.right, client.bottom);
    if (!buffer.IsValid()) return;
    const bool palette = (::GetDeviceCaps(target, RASTERCAPS) & RC_PALETTE) != 0;
    HPALETTE oldPalette = nullptr;
    if (palette && m_hPalette) {
        oldPalette = ::SelectPalette(buffer.Dc(), static_cast<HPALETTE>(m_hPalette.get()), TRUE);
        ::RealizePalette(buffer.Dc());
    }
    // The painter also writes to the state: the rectangles of the text and mark it drew.
    CInkMeterPainter painter(m_State, buffer.Dc(), client.right, client.bottom,
                             GetWindowDpi(m_hWnd));
    painter.Draw();
    buffer.CopyTo(target, m_State.words[INKW_OPAQUE] == 0, kInkKeyColour);
    if (oldPalette != nullptr) ::SelectPalette(buffer.Dc(), oldPalette, TRUE);
}
