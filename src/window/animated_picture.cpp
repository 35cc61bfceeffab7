/*
 * Paints a subclassed control in place of its own drawing: white ground, current frame, then the
 * overlay icon. Timer ticks change the frame number and the blink state and ask for a repaint; the
 * drawing itself happens in Paint. Attach comes first, since loading, scaling and the timer use
 * the window and modules it stores. The subclass keeps a raw pointer to the object, which must
 * outlive the subclassing.
 */
#include "window/animated_picture.h"

#include <commctrl.h>

#include "window/base/dpi_scale.h"
#include "window/base/scaled_bitmap.h"
#include "window/base/scaled_icon.h"
#include "window/base/window_dpi.h"

namespace {
constexpr UINT_PTR kSubclassId = 0x4B56;  // "KV"
}

CAnimatedPicture::~CAnimatedPicture() {
    Detach();
}

bool CAnimatedPicture::Attach(HWND control, HMODULE bitmapModule, HMODULE resModule) {
    Detach();
    if (control == nullptr) return false;
    m_hWnd = control;
    m_hBitmapModule = bitmapModule;
    m_hResModule = resModule;
    return SetWindowSubclass(control, SubclassProc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void CAnimatedPicture::Detach() {
    if (m_hWnd == nullptr) return;
    Stop();
    RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

// The bitmap module wins; the resource module serves when the first is null or lacks the id. The
// caller owns the result.
HBITMAP CAnimatedPicture::LoadFrame(UINT id) const {
    HBITMAP image = LoadBitmapForWindow(m_hBitmapModule, id, m_hWnd);
    if (image == nullptr) image = LoadBitmapForWindow(m_hResModule, id, m_hWnd);
    return image;
}

bool CAnimatedPicture::SetFrames(const std::vector<UINT>& bitmapIds) {
    // Asking again for the frames already shown keeps the running animation at its current frame
    // instead of restarting it.
    if (bitmapIds == m_FrameIds && !m_Frames.empty()) return true;
    m_Frames.clear();
    m_FrameIds.clear();
    m_nFrame = 0;
    for (UINT id : bitmapIds) {
        HBITMAP frame = LoadFrame(id);
        // An id found in neither module is skipped, and m_FrameIds records the loaded ones only,
        // so both lists stay in step.
        if (frame == nullptr) continue;
        m_Frames.emplace_back(frame);
        m_FrameIds.push_back(id);
    }
    if (m_Frames.empty() || m_hWnd == nullptr) {
        if (m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, TRUE);
        return false;
    }
    BITMAP info = {};
    GetObjectW(m_Frames.front().get(), sizeof(info), &info);
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    HWND parent = GetParent(m_hWnd);
    // SetWindowPos takes a child's position in the parent's client coordinates, while
    // GetWindowRect gives screen ones.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    // Keeps the centre: a control at 20 and 100 wide, given a bitmap 60 wide, moves to 20 + 40 / 2
    // = 40. A wider bitmap makes the offset negative.
    int left = rc.left + ((rc.right - rc.left) - info.bmWidth) / 2;
    int top = rc.top + ((rc.bottom - rc.top) - info.bmHeight) / 2;
    SetWindowPos(m_hWnd, nullptr, left, top, info.bmWidth, info.bmHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

void CAnimatedPicture::Start(UINT periodMs) {
    if (m_hWnd == nullptr) return;
    // Starting again with the same timer id replaces the timer, so a second call just changes the
    // period.
    SetTimer(m_hWnd, kTimerId, periodMs == 0 ? kDefaultPeriod : periodMs, nullptr);
    m_bRunning = true;
}

void CAnimatedPicture::Stop() {
    if (m_hWnd != nullptr && m_bRunning) KillTimer(m_hWnd, kTimerId);
    m_bRunning = false;
    // A blinking icon stopped in its hidden phase would otherwise stay hidden.
    m_bOverlayOn = true;
}

void CAnimatedPicture::SetOverlay(UINT iconId, int x, int y, int size, bool blink) {
    const int dpi = GetWindowDpi(m_hWnd);
    x = ScaleForDpi(x, dpi);
    y = ScaleForDpi(y, dpi);
    size = ScaleForDpi(size, dpi);
    // Compares sizes after scaling, so the icon is reloaded only for another id or pixel size; a
    // mere move or blink change reuses it.
    if (iconId != m_nOverlayId || size != m_nOverlaySize) {
        m_Overlay.reset();
        m_nOverlayId = iconId;
        HMODULE modules[] = {m_hBitmapModule, m_hResModule};
        for (HMODULE module : modules) {
            if (iconId == 0 || module == nullptr || m_Overlay) continue;
            m_Overlay.reset(LoadIconOfSize(module, iconId, size));
        }
    }
    m_ptOverlay = {x, y};
    m_nOverlaySize = size;
    m_bBlink = blink;
    m_bOverlayOn = true;
    if (m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CAnimatedPicture::Tick() {
    if (m_Frames.size() > 1) m_nFrame = (m_nFrame + 1) % m_Frames.size();
    // One toggle per tick: at the default 500 ms a full blink takes 1000 ms.
    if (m_bBlink) m_bOverlayOn = !m_bOverlayOn;
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CAnimatedPicture::Paint(HDC dc) {
    RECT rc = {};
    GetClientRect(m_hWnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Also covers the empty list, where m_nFrame is 0 and just the white ground is drawn.
    if (m_nFrame < m_Frames.size()) {
        UniqueDc memory(CreateCompatibleDC(dc));
        ScopedSelect select(memory.get(), m_Frames[m_nFrame].get());
        BitBlt(dc, 0, 0, rc.right, rc.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    if (m_Overlay && m_bOverlayOn) {
        DrawIconEx(dc, m_ptOverlay.x, m_ptOverlay.y, m_Overlay.get(), m_nOverlaySize,
                   m_nOverlaySize, 0, nullptr, DI_NORMAL);
    }
}

LRESULT CALLBACK CAnimatedPicture::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CAnimatedPicture*>(data);
    switch (msg) {
        case WM_TIMER:
            if (wParam == kTimerId) {
                self->Tick();
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Claims the erasing as done, because Paint fills the whole client area; a separate
            // erase would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            self->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        // The window is going away: once the handle is cleared, a later Detach or destructor
        // leaves it alone. The message still goes on to the control.
        case WM_NCDESTROY:
            self->Stop();
            RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
            self->m_hWnd = nullptr;
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}
