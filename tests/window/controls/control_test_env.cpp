/*
 * Gives control tests a parent window, a canvas and a message pump. Controls notify CTestParent,
 * whose window procedure stores the messages for the test to read, and they paint on request into
 * CCanvas, whose pixels are then compared. ResourceModule loads the bitmaps' module for the whole
 * process.
 */
#include "control_test_env.h"

#include "support/test_support.h"

namespace {
constexpr char kParentClass[] = "KvControlTestParent";
}

CTestParent::CTestParent() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CTestParent::WndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    // A second parent in the same process registers the name again. That call fails, its result is
    // ignored, and the window uses the first registration.
    wc.lpszClassName = kParentClass;
    ::RegisterClassA(&wc);
    m_hWnd.reset(::CreateWindowExA(0, kParentClass, "controls", WS_POPUP | WS_VISIBLE, 10, 10, 320,
                                   240, nullptr, nullptr, wc.hInstance, this));
}

LRESULT CALLBACK CTestParent::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ::SetWindowLongPtrA(
            hWnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    }
    // Null for messages that arrive before WM_NCCREATE has stored the pointer; those go to the
    // default procedure.
    auto* self = reinterpret_cast<CTestParent*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (self != nullptr && (msg == WM_COMMAND || msg == WM_HSCROLL)) {
        self->messages.push_back({msg, wParam, lParam});
        return 0;
    }
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

CCanvas::CCanvas(int width, int height, COLORREF fill) : m_nWidth(width), m_nHeight(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height stores rows from the top down, so At can index with y * width + x.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_hDc.reset(::CreateCompatibleDC(nullptr));
    m_hBitmap.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_pBits = static_cast<const uint32_t*>(bits);
    m_hOld = ::SelectObject(m_hDc.get(), m_hBitmap.get());
    UniqueGdiObject brush(::CreateSolidBrush(fill));
    RECT rc{0, 0, width, height};
    ::FillRect(m_hDc.get(), &rc, static_cast<HBRUSH>(brush.get()));
}

CCanvas::~CCanvas() {
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back before the
    // members are destroyed.
    if (m_hOld != nullptr) ::SelectObject(m_hDc.get(), m_hOld);
}

void CCanvas::Print(HWND hWnd) {
    ::SendMessageA(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_hDc.get()), PRF_CLIENT);
    ::GdiFlush();
}

COLORREF CCanvas::At(int x, int y) const {
    // CLR_INVALID equals no real colour, so Count may run past the edges without counting anything
    // there.
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return CLR_INVALID;
    const uint32_t p = m_pBits[y * m_nWidth + x];
    // The bitmap holds 0x00RRGGBB, a COLORREF 0x00BBGGRR: pixel 0x00FFFF returns as 0xFFFF00.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int CCanvas::Count(COLORREF colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) n += At(x, y) == colour ? 1 : 0;
    }
    return n;
}

HMODULE ResourceModule() {
    static HMODULE module =
        ::LoadLibraryExW((TestBinDir() + L"..\\driver-package\\K_VRES1E.DLL").c_str(), nullptr,
                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return module;
}

void PumpFor(DWORD ms) {
    const DWORD start = ::GetTickCount();
    MSG msg;
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (::GetTickCount() - start < ms) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
