/*
 * Gives the dialog tests a real top-level window that keeps private messages in a list instead of
 * acting on them, plus the sample resource module and small readers for dialog controls. The
 * window procedure fills the list that tests read through Messages(). That list is shared by the
 * whole process and emptied when a new window is constructed, so a test must read it before making
 * another.
 */
#include "dialogs_test_support.h"

#include <string>

namespace {
LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Takes WM_USER up to, but not including, WM_APP (0x8000); the rest needs default handling so
    // the window can be created, moved and disabled.
    if (msg >= WM_USER && msg < 0x8000) {
        FakeStatusWindow::Messages().push_back({msg, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
}  // namespace

std::vector<RecordedMessage>& FakeStatusWindow::Messages() {
    static std::vector<RecordedMessage> messages;
    return messages;
}

FakeStatusWindow::FakeStatusWindow() {
    Messages().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = StatusProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KvFakeStatusWindow";
    // From the second window on this fails because the class already exists, and the creation
    // below uses the earlier registration.
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"Status", WS_OVERLAPPEDWINDOW, 100, 80, 300, 200,
                             nullptr, nullptr, wc.hInstance, nullptr);
}

FakeStatusWindow::~FakeStatusWindow() {
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

UniqueModule LoadSampleResources() {
    std::wstring path = L"Z:";
    for (const char* c = KV_PACKAGE_DIR; *c != 0; ++c) {
        // Turns the slashes, so /a/b becomes Z:\a\b.
        path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(*c));
    }
    path += L"\\K_VRES1E.DLL";
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetWindowTextW(GetDlgItem(dialog, id), text, 1024);
    return text;
}

// Reads the control's own style bit, since IsWindowVisible would also answer no while the dialog
// around it is hidden.
bool IsShown(HWND dialog, int id) {
    return (GetWindowLongPtrW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsEnabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}
