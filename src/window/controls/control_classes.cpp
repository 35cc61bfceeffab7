/*
 * Registers and removes the window classes of the ink meter, the track bar and the sector graph.
 * The first two share one user count and the third has its own: the first user registers with
 * Windows, later ones only raise the count, and the last release unregisters. One lock guards both
 * counts and is held across the Windows calls, so a second thread cannot see a count that
 * disagrees with the registered classes.
 */
#include "window/controls/control_classes.h"

#include "config/win_handles.h"
#include "window/controls/ink_meter.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/sector_graph.h"
#include "window/controls/track_bar.h"

namespace {

// One pointer slot for the state block, and spare bytes.
constexpr int kWindowExtraBytes = 40;

CriticalSection& ClassLock() {
    static CriticalSection lock;
    return lock;
}
int g_nInkMeterUsers = 0;
HINSTANCE g_hInkMeterInstance = nullptr;
int g_nSectorGraphUsers = 0;

// Looks the module up by the address of a function inside it, which also works from within a DLL.
// The module's reference count is left unchanged, so nothing has to be freed.
HINSTANCE OwnModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&CSectorGraph::WndProc), &module);
    return module;
}

bool Register(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kWindowExtraBytes;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = nullptr;
    wc.lpszClassName = name;
    return ::RegisterClassExA(&wc) != 0;
}

}  // namespace

bool RegisterInkMeterClasses(HINSTANCE instance) {
    if (instance == nullptr) return false;
    ScopedLock lock(ClassLock());
    // Later users only count: their instance is not stored, and the classes stay with the first
    // one.
    if (g_nInkMeterUsers > 0) {
        ++g_nInkMeterUsers;
        return true;
    }
    if (!Register(instance, kInkMeterClassName, &CInkMeter::WndProc)) return false;
    if (!Register(instance, kTrackBarClassName, &CTrackBar::WndProc)) {
        ::UnregisterClassA(kInkMeterClassName, instance);
        return false;
    }
    g_hInkMeterInstance = instance;
    g_nInkMeterUsers = 1;
    return true;
}

void UnregisterInkMeterClasses(HINSTANCE instance) {
    ScopedLock lock(ClassLock());
    // The test for zero comes first, so a surplus call cannot take the count below zero. With two
    // users the count drops to 1 and the classes stay.
    if (g_nInkMeterUsers == 0 || --g_nInkMeterUsers > 0) return;
    // The instance of the first registration is the one the classes belong to.
    (void)instance;
    ::UnregisterClassA(kInkMeterClassName, g_hInkMeterInstance);
    ::UnregisterClassA(kTrackBarClassName, g_hInkMeterInstance);
    g_hInkMeterInstance = nullptr;
}

bool AcquireSectorGraphClass() {
    ScopedLock lock(ClassLock());
    if (g_nSectorGraphUsers == 0 &&
        !Register(OwnModule(), kSectorGraphClassName, &CSectorGraph::WndProc)) {
        return false;
    }
    ++g_nSectorGraphUsers;
    return true;
}

void ReleaseSectorGraphClass() {
    ScopedLock lock(ClassLock());
    if (g_nSectorGraphUsers == 0 || --g_nSectorGraphUsers > 0) return;
    ::UnregisterClassA(kSectorGraphClassName, OwnModule());
}
