/*
 * Implements a slider window that takes keys, mouse and WM_USER commands and paints itself with a
 * transparent background. Values and pixel positions live in m_State; the Track functions change
 * the position and report whether it moved, and Moved then invalidates the thumb and informs the
 * parent with WM_HSCROLL. Layout turns the client size and dpi into geometry, so it has to run
 * before a value can be placed or hit. The object belongs to its window, from WM_NCCREATE to
 * WM_NCDESTROY. A message hook on the thread catches arrow keys that a modal loop would otherwise
 * handle.
 */
#include "window/controls/track_bar.h"

#include <algorithm>
#include <memory>

#include "config/win_handles.h"
#include "window/base/dpi_scale.h"
#include "window/base/window_dpi.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/offscreen_buffer.h"
#include "window/controls/track_bar_defs.h"

namespace {

constexpr COLORREF kTeal = 0x808000;  // transparent key of the composition
constexpr int kThumbTop = 2;

CTrackBar* From(HWND hWnd) {
    return reinterpret_cast<CTrackBar*>(::GetWindowLongPtrA(hWnd, 0));
}

// Compares the class name because the hook and StateOf can be given other windows, where the data
// at offset 0 would not be a CTrackBar pointer.
bool IsTrackBar(HWND hWnd) {
    char name[32] = {};
    return hWnd != nullptr && ::GetClassNameA(hWnd, name, sizeof name) != 0 &&
           lstrcmpiA(name, kTrackBarClassName) == 0;
}

bool IsArrow(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}
bool TowardsMax(UINT key) {
    return key == VK_RIGHT || key == VK_DOWN;
}

// The thumb's sizes are designed at 96 dots per inch; so is the height that picks the large one.
bool LargeThumb(int height, int dpi) {
    // Converts the height back to 96 dots per inch before the test: 45 pixels at 144 count as 30.
    // Width and height of the thumb share this test, so they change size together.
    return TrackLargeThumb(::MulDiv(height, kDefaultDpi, EffectiveDpi(dpi)));
}
int ThumbWidth(int height, int dpi) {
    return ScaleForDpi(LargeThumb(height, dpi) ? 11 : 9, dpi);
}
int ThumbHeight(int height, int dpi) {
    return ScaleForDpi(LargeThumb(height, dpi) ? 15 : 11, dpi);
}

}  // namespace

CTrackBar::CTrackBar(HWND hWnd) : m_hWnd(hWnd) {
    // Thread-local: modal loops of this thread call it for every message they take.
    m_State.hHook = ::SetWindowsHookExA(WH_MSGFILTER, &CTrackBar::MessageFilter, nullptr,
                                        ::GetCurrentThreadId());
}

CTrackBar::~CTrackBar() {
    // The hook goes with the object, which WndProc deletes on WM_NCDESTROY; a bar leaves no hook
    // behind.
    if (m_State.hHook != nullptr) ::UnhookWindowsHookEx(static_cast<HHOOK>(m_State.hHook));
}

// The pointer leads into the window's own object, so it must not be kept beyond the life of the
// window.
const TrackBarState* CTrackBar::StateOf(HWND hWnd) {
    if (!IsTrackBar(hWnd)) return nullptr;
    const CTrackBar* bar = From(hWnd);
    return bar != nullptr ? &bar->m_State : nullptr;
}

LRESULT CALLBACK CTrackBar::MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // A negative code has to be passed on unprocessed. For this hook type lParam points to the MSG
    // that the modal loop has taken.
    if (code >= 0 && msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        IsArrow(msg->wParam) && IsTrackBar(msg->hwnd)) {
        // Taken here for all four arrows: left to the modal loop as well, the dialog would
        // move the focus away or step the bar a second time.
        ::SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        // A nonzero result tells the loop that the message is dealt with. The next hook is not
        // called, so with several bars on the thread the key is still sent once.
        return 1;
    }
    // The hook handle argument is ignored by the system, so null will do.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CTrackBar::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto bar = std::unique_ptr<CTrackBar>(new (std::nothrow) CTrackBar(hWnd));
        // FALSE on WM_NCCREATE makes the window's creation fail, so a window never runs without
        // its object.
        if (!bar) return FALSE;
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(bar.release()));
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    CTrackBar* bar = From(hWnd);
    // The last message of the window. The pointer is cleared before the delete, so From gives null
    // to whatever still asks during the default handling.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, 0, 0);
        delete bar;
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    // Some messages arrive before WM_NCCREATE, when there is no object yet.
    if (bar == nullptr) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    return bar->OnMessage(msg, wParam, lParam);
}

LRESULT CTrackBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            // Read here because WM_ENABLE reports later changes only, not a window created
            // disabled.
            m_State.bEnabled = ::IsWindowEnabled(m_hWnd) ? 1 : 0;
            Layout();
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_USER: {
            const TrackCommandResult r =
                ApplyTrackBarCommand(m_State, static_cast<int32_t>(wParam), lParam);
            // The geometry has to be renewed before Moved, which works out the thumb's pixels from
            // it.
            if (r.relayout) {
                Layout();
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            if (r.moved) Moved(r.notify);
            return r.result;
        }
        case WM_GETDLGCODE:
            // Asks the dialog to leave the arrow keys to this control instead of moving the focus
            // with them.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // Bit 30 of lParam is set when the key was already down, which marks an automatic
            // repeat.
            OnKeyDown(static_cast<UINT>(wParam), (lParam & (1 << 30)) != 0);
            return 0;
        case WM_KEYUP:
            OnKeyUp(static_cast<UINT>(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kTrackRepeatTimer) {
                // KillTimer does not remove a WM_TIMER that is already queued, so the state
                // decides whether a tick still counts.
                if (m_State.keyState == TrackKeyState::Repeating) {
                    if (TrackStep(m_State, TowardsMax(m_State.nRepeatKey))) Moved(true);
                } else {
                    ::KillTimer(m_hWnd, kTrackRepeatTimer);
                }
            }
            return 0;
        case WM_SETFOCUS:
            m_State.bFocus = 1;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            m_State.bFocus = 0;
            StopRepeat();
            if (m_State.bDrag != 0) {
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED while it runs.
                m_State.bDrag = 0;
                ::ReleaseCapture();
            }
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            // While the mouse is captured x can lie left of the window; the cast to short keeps it
            // negative instead of turning it into a large number.
            if (m_State.bDrag != 0 &&
                TrackMoveTo(m_State, TrackValueAtX(m_State, static_cast<short>(LOWORD(lParam))))) {
                Moved(true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (m_State.bDrag != 0) {
                m_State.bDrag = 0;
                ::ReleaseCapture();
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window has taken the capture: the drag ends and the position reached so far
            // stays.
            m_State.bDrag = 0;
            return 0;
        case WM_ENABLE:
            m_State.bEnabled = wParam != FALSE ? 1 : 0;
            // A held arrow key must not go on moving a disabled bar through the timer.
            if (m_State.bEnabled == 0) StopRepeat();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        case WM_DESTROY:
            StopRepeat();
            return 0;
        case WM_ERASEBKGND:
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

void CTrackBar::OnKeyDown(UINT key, bool repeated) {
    if (m_State.bEnabled == 0) return;
    if (m_State.keyState == TrackKeyState::Repeating &&
        key != static_cast<UINT>(m_State.nRepeatKey)) {
        // Another key ends the repeat.
        StopRepeat();
        // Set after StopRepeat, which leaves None. In this state an arrow key counts as a first
        // press again, even if its message is an automatic repeat.
        m_State.keyState = TrackKeyState::OtherKey;
    }
    bool moved = false;
    // Page, Home and End act on every key message, automatic repeats included; just the arrows go
    // through the press and repeat states.
    switch (key) {
        case VK_PRIOR:
            moved = TrackPage(m_State, false);
            break;
        case VK_NEXT:
            moved = TrackPage(m_State, true);
            break;
        case VK_HOME:
            moved = TrackMoveTo(m_State, m_State.nMin);
            break;
        case VK_END:
            moved = TrackMoveTo(m_State, m_State.nMax);
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // A held arrow goes through three stages: the first message steps once, the first
            // automatic repeat starts the timer without a step, and further repeats do nothing
            // because WM_TIMER does the stepping.
            if (!repeated || m_State.keyState == TrackKeyState::None ||
                m_State.keyState == TrackKeyState::OtherKey) {
                // First press: one step at once.
                m_State.nPressedKey = static_cast<int32_t>(key);
                m_State.keyState = TrackKeyState::Pressed;
                moved = TrackStep(m_State, TowardsMax(key));
            } else if (m_State.keyState == TrackKeyState::Pressed &&
                       key == static_cast<UINT>(m_State.nPressedKey)) {
                // The key repeats: the timer steps from now on, at its own pace.
                m_State.nRepeatKey = static_cast<int32_t>(key);
                m_State.keyState = TrackKeyState::Repeating;
                ::SetTimer(m_hWnd, kTrackRepeatTimer, kTrackRepeatMs, nullptr);
            }
            break;
        default:
            return;
    }
    if (moved) Moved(true);
}

void CTrackBar::OnKeyUp(UINT key) {
    // Releasing a key that is neither pressed nor repeating here leaves a running repeat alone.
    if (key == static_cast<UINT>(m_State.nRepeatKey) ||
        key == static_cast<UINT>(m_State.nPressedKey)) {
        StopRepeat();
        m_State.nPressedKey = 0;
    }
}

// Callers need not check whether a repeat is running: KillTimer on a timer that does not exist
// merely fails.
void CTrackBar::StopRepeat() {
    ::KillTimer(m_hWnd, kTrackRepeatTimer);
    m_State.keyState = TrackKeyState::None;
    m_State.nRepeatKey = 0;
}

void CTrackBar::OnLButtonDown(int x, int y) {
    if (m_State.bEnabled == 0) return;
    if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    const RECT thumb = ThumbRect(m_State.nPos);
    const POINT pt{x, y};
    if (::PtInRect(&thumb, pt)) {
        // Grabbing the thumb does not move it yet. The next WM_MOUSEMOVE takes the value from the
        // pointer's x alone, without an offset from the grab point.
        m_State.bDrag = 1;
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    // A click beside the thumb moves one page towards the pointer and does not jump there; just x
    // decides the direction.
    if (TrackPage(m_State, x > TrackXOfValue(m_State, m_State.nPos))) Moved(true);
}

// nPrevPos is the position the thumb was last drawn at, so it must still be the old one when this
// starts. Moves without notify repaint but do not tell the parent.
void CTrackBar::Moved(bool notify) {
    // Old and new place are joined into one area, so the thumb is erased and drawn in the same
    // paint; the 2 pixels around it are a margin.
    const RECT a = ThumbRect(m_State.nPrevPos);
    const RECT b = ThumbRect(m_State.nPos);
    RECT span;
    ::UnionRect(&span, &a, &b);
    ::InflateRect(&span, 2, 2);
    ::InvalidateRect(m_hWnd, &span, FALSE);
    m_State.nThumbX = TrackXOfValue(m_State, m_State.nPos);
    m_State.nPrevPos = m_State.nPos;
    const HWND parent = ::GetParent(m_hWnd);
    // The message goes out last, when m_State is up to date, because the parent may send commands
    // back to the bar while it handles it.
    if (!notify || parent == nullptr) return;
    const TrackNotification n = TrackMakeNotification(m_State, reinterpret_cast<uintptr_t>(m_hWnd));
    ::SendMessageA(parent, WM_HSCROLL, n.wParam, n.lParam);
}

void CTrackBar::Layout() {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_nHeight = rc.bottom;
    // Read again on each layout and stored before the sizes below, which are scaled with it.
    m_nDpi = GetWindowDpi(m_hWnd);
    TrackComputeGeometry(m_State, rc.right, ScaleForDpi(kTrackMargin, m_nDpi));
    // Half the thumb's height less half the groove's height of 4 centres the groove on the thumb.
    m_State.nChannelY = Px(kThumbTop) + ThumbHeight(m_nHeight, m_nDpi) / 2 - Px(2);
    m_State.nThumbX = TrackXOfValue(m_State, m_State.nPos);
    m_State.rcFocus[0] = 0;
    m_State.rcFocus[1] = 0;
    m_State.rcFocus[2] = rc.right;
    m_State.rcFocus[3] = rc.bottom;
}

RECT CTrackBar::ThumbRect(int32_t value) const {
    const int x = TrackXOfValue(m_State, value);
    // Taking half on both sides plus one gives an odd width with a middle column over the value:
    // 11 stays 11, while a scaled width of 14 becomes 15.
    const int half = ThumbWidth(m_nHeight, m_nDpi) / 2;
    return RECT{x - half, Px(kThumbTop), x + half + 1,
                Px(kThumbTop) + ThumbHeight(m_nHeight, m_nDpi)};
}

void CTrackBar::Paint(HDC target) {
    if (target == nullptr) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    COffscreenBuffer buffer(target, client.right, client.bottom);
    if (!buffer.IsValid()) return;
    const HDC dc = buffer.Dc();
    {
        // What keeps this colour is left out by the final CopyTo, so the target shows through
        // around groove, ticks and thumb.
        UniqueGdiObject teal(::CreateSolidBrush(kTeal));
        ::FillRect(dc, &client, static_cast<HBRUSH>(teal.get()));
    }
    // The groove.
    const int left = m_State.nChannelLeft;
    const int right = m_State.nChannelLeft + m_State.nChannelWidth;
    RECT groove{left - Px(2), m_State.nChannelY, right + Px(3), m_State.nChannelY + Px(4)};
    ::FillRect(dc, &groove, ::GetSysColorBrush(COLOR_WINDOW));
    ::DrawEdge(dc, &groove, EDGE_SUNKEN, BF_RECT);

    // Ticks: both ends, one per page with option 4 set, and the marked value a little longer.
    const int tickTop = Px(kThumbTop) + ThumbHeight(m_nHeight, m_nDpi) + Px(2);
    UniqueGdiObject pen(
        ::CreatePen(PS_SOLID, ScaleLineForDpi(1, m_nDpi), ::GetSysColor(COLOR_BTNTEXT)));
    {
        ScopedSelect sel(dc, pen.get());
        // Ticks hang below the thumb and are cut at the client's bottom edge in a low window.
        auto tick = [&](int32_t value, int length) {
            const int x = TrackXOfValue(m_State, value);
            ::MoveToEx(dc, x, tickTop, nullptr);
            ::LineTo(dc, x, std::min<int>(client.bottom, tickTop + Px(length)));
        };
        tick(m_State.nMin, 4);
        tick(m_State.nMax, 4);
        // At least 1, because a page of 0 would keep the loop below from ever advancing.
        const int32_t page = std::max<int32_t>(1, m_State.nPage);
        // Page ticks closer than 4 pixels would run together: with 2 pixels per value and a page
        // of 1 they are left out.
        if (m_State.nOption != 0 && m_State.nPixelsPerValue * page >= 4) {
            // Starts one page after the minimum and stops short of the maximum, since both ends
            // already have their longer ticks.
            for (int32_t v = m_State.nMin + page; v < m_State.nMax; v += page) tick(v, 3);
        }
        // A negative nMarked means that no value is marked.
        if (m_State.nMarked >= 0) tick(m_State.nMarked, 6);
    }
    // Drawn after groove and ticks so that the thumb lies on top.
    DrawThumb(dc, ThumbRect(m_State.nPos));
    if (m_State.bFocus != 0) {
        // Dotted in black: an inverting focus rectangle would turn the teal key into pink.
        const int l = m_State.rcFocus[0], t = m_State.rcFocus[1];
        // The rectangle's right and bottom lie outside the window, so the last visible column and
        // row are one less.
        const int r = m_State.rcFocus[2] - 1, b = m_State.rcFocus[3] - 1;
        for (int x = l; x <= r; x += 2) {
            ::SetPixelV(dc, x, t, RGB(0, 0, 0));
            ::SetPixelV(dc, x, b, RGB(0, 0, 0));
        }
        for (int y = t; y <= b; y += 2) {
            ::SetPixelV(dc, l, y, RGB(0, 0, 0));
            ::SetPixelV(dc, r, y, RGB(0, 0, 0));
        }
    }
    buffer.CopyTo(target, true, kTeal);
}

void CTrackBar::DrawThumb(HDC dc, const RECT& rc) const {
    // Half the width serves also as the height of the point, which gives its two sides a slope of
    // 45 degrees: 5 pixels for a thumb 11 wide.
    const int tip = (rc.right - rc.left) / 2;
    const int mid = rc.left + tip;
    const POINT body[] = {{rc.left, rc.top},
                          {rc.right - 1, rc.top},
                          {rc.right - 1, rc.bottom - 1 - tip},
                          {mid, rc.bottom - 1},
                          {rc.left, rc.bottom - 1 - tip}};
    {
        // Without an outline, as the edge lines further down draw the border in their own colours.
        ScopedSelect selPen(dc, ::GetStockObject(NULL_PEN));
        ScopedSelect selBrush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
        ::Polygon(dc, body, 5);
    }
    // FillRect paints the gaps of a hatch brush in the background colour, so that colour is set
    // first; the lighter one shows that the thumb is being dragged.
    if (m_State.bEnabled != 0) {
        // The pointer's grip hatch; a disabled bar shows the plain face.
        UniqueGdiObject hatch(::CreateHatchBrush(HS_VERTICAL, ::GetSysColor(COLOR_BTNSHADOW)));
        ::SetBkColor(dc, ::GetSysColor(m_State.bDrag != 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
        // Ends above the point, where the body narrows and a rectangle would stick out.
        RECT grip{rc.left + Px(3), rc.top + Px(3), rc.right - Px(3), rc.bottom - tip - Px(2)};
        if (grip.bottom > grip.top) ::FillRect(dc, &grip, static_cast<HBRUSH>(hatch.get()));
    }
    auto line = [&](COLORREF colour, POINT a, POINT b) {
        UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, colour));
        ScopedSelect sel(dc, pen.get());
        ::MoveToEx(dc, a.x, a.y, nullptr);
        ::LineTo(dc, b.x, b.y);
    };
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = ::GetSysColor(COLOR_WINDOWTEXT);
    // Light edges on the left and top and dark ones on the right make the thumb look raised.
    // LineTo leaves out its end pixel, and where lines share a pixel the later one wins, so the
    // order affects the corners.
    line(light, {rc.left, rc.bottom - 1 - tip}, {rc.left, rc.top});
    line(light, {rc.left, rc.top}, {rc.right - 1, rc.top});
    line(dark, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1 - tip});
    line(dark, {rc.right - 1, rc.bottom - 1 - tip}, {mid, rc.bottom - 1});
    // The shadow runs one pixel inside the dark edge and follows it down to the tip.
    line(shadow, {rc.right - 2, rc.top + 1}, {rc.right - 2, rc.bottom - 1 - tip});
    line(shadow, {rc.right - 2, rc.bottom - 1 - tip}, {mid, rc.bottom - 2});
    line(light, {rc.left, rc.bottom - 1 - tip}, {mid, rc.bottom - 1});
}
