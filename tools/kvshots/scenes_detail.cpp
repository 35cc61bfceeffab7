// The status window itself: the library's controller opened through PrStartView on the simulated
// printer, which polls it once a second. "detail-demo" follows whatever the scenario file says
// while the demo rewrites it; the others write one printer state first.
#include <string>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "scene.h"

namespace {
using PFN_PrStartView = int(WINAPI*)(int, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR,
                                     void*, DWORD);

const wchar_t kPrinterHead[] =
    L"[printer]\nname = Korva KV-1000\nport = LPT1:\n"
    L"device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;\n"
    L"channel = 0x10000005 0x0007\nchannel = 4 0x0004\n";

// Opens the window and stays in its loop until it closes.
void OpenStatusWindow(SceneContext& ctx, int viewType) {
    // One poll a second, so that the window follows the printer at once.
    CRegKey driver;
    if (driver.Open(HKEY_LOCAL_MACHINE, std::wstring(regnames::kDriverKeyPrefix) + ctx.driver,
                    false, KEY_SET_VALUE))
        driver.WriteSz(regnames::kLocalMonitoringTimer, L"1");
    UniqueModule library(LoadLibraryW(L"K_V6M0RD.dll"));
    auto start = ModuleProc<PFN_PrStartView>(library.get(), "PrStartView");
    if (!start) return;
    start(viewType, ctx.printer, ctx.driver, ctx.port, ctx.model, nullptr, nullptr, nullptr, 0);
}

void Show(SceneContext& ctx, const wchar_t* reply, int viewType = 2) {
    WriteScenario(ctx, std::wstring(kPrinterHead) + L"[status 4]\nreply = " + reply + L"\n");
    OpenStatusWindow(ctx, viewType);
}

void Ready(SceneContext& ctx) {
    Show(ctx, L"binary st=04 ink=03:01:64,05:03:50,04:02:3C,01:00:46");
}
void InkLow(SceneContext& ctx) {
    Show(ctx, L"binary st=04 wr=12 ink=03:01:62,05:03:4E,04:02:08,01:00:44");
}
void PaperOut(SceneContext& ctx) {
    Show(ctx, L"binary st=00 er=06 ink=03:01:62,05:03:4E,04:02:08,01:00:44");
}
void PopupPaperOut(SceneContext& ctx) {
    Show(ctx, L"binary st=00 er=06 ink=03:01:62,05:03:4E,04:02:08,01:00:44", 1);
}
void Demo(SceneContext& ctx) {
    OpenStatusWindow(ctx, 2);
}
}  // namespace

// The window opens searching for its printer; its first status arrives within a poll or two.
constexpr DWORD kSettleMs = 3000;
KV_SCENE_SETTLED(L"detail-ready", Ready, kSettleMs);
KV_SCENE_SETTLED(L"detail-ink-low", InkLow, kSettleMs);
KV_SCENE_SETTLED(L"detail-paper-out", PaperOut, kSettleMs);
KV_SCENE_SETTLED(L"detail-popup-paper-out", PopupPaperOut, kSettleMs);
KV_SCENE_SETTLED(L"detail-demo", Demo, kSettleMs);
