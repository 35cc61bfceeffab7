// Cartridge checks: the cartridge information dialog, the wait windows of a check and the four
// logo warning variants.
#include "cartridge/csic_wait_dialog.h"
#include "cartridge/csic_warn_dialog.h"
#include "cartridge/ink_info_dlg.h"
#include "cartridge/tavor_wait_dlg.h"
#include "scene.h"

namespace {
void Warning(SceneContext& ctx, int variant) {
    const CsicLogoFlags flags{0, 1, 0, 1};
    const std::array<std::wstring, 4> names{L"", L"KV-01CY Cyan", L"", L"KV-01YE Yellow"};
    ShowCsicWarning(nullptr, ctx.resModule, variant, flags, ctx.printer, names, 1, L"");
}
void Warning0(SceneContext& ctx) {
    Warning(ctx, 0);
}
void Warning1(SceneContext& ctx) {
    Warning(ctx, 1);
}
void Warning2(SceneContext& ctx) {
    Warning(ctx, 2);
}
void Warning3(SceneContext& ctx) {
    Warning(ctx, 3);
}

const wchar_t kPrinterHead[] =
    L"[printer]\nname = Korva KV-1000\nport = LPT1:\n"
    L"device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;\n"
    L"channel = 0x10000005 0x0007\nchannel = 4 0x0004\n";

// A printer whose status carries no logo result and whose chips never answer: the window stays
// while the check waits.
void WriteHangingChips(SceneContext& ctx) {
    WriteScenario(ctx, std::wstring(kPrinterHead) +
                           L"[status 4]\nreply = binary st=04 ink=03:01:64,05:03:32\n"
                           L"[command]\nprefix = \"ii\"\nreply = none\n"
                           L"[calls]\nQXReceive = hang\n");
}

void Wait(SceneContext& ctx) {
    WriteHangingChips(ctx);
    CsicWaitContext context;
    context.hResModule = ctx.resModule;
    CTavorWaitDlg dialog(context);
    dialog.DoModal(ctx.printer, 1);
}

// The wait window before printing, in a region that checks every job.
void WaitBeforePrinting(SceneContext& ctx) {
    WriteHangingChips(ctx);
    CsicWaitContext context;
    context.hResModule = ctx.resModule;
    context.nGeoId = 154;
    CCsicWaitDialog dialog(context);
    dialog.DoModal(ctx.printer, ctx.packageDir + L"KVM1000.DAT");
}

// The chip reply rule of one slot.
std::wstring Slot(int slot, const std::wstring& items) {
    return L"[command]\nprefix = \"ii\" 02 00 01 0" + std::to_wstring(slot) +
           L"\nreply = \"@BDC PS\\r\\nII:" + items + L"\" 0C\n";
}

CInkInfoDlg g_inkInfo;

// The picture shows the dialog once every slot has answered: until then it stays hidden.
void CALLBACK HoldUntilAnswered(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND hwnd = g_inkInfo.GetSafeHwnd();
    if (hwnd == nullptr) return;
    const bool done = g_inkInfo.CurrentSlot() >= 4;
    ShowWindow(hwnd, done ? SW_SHOW : SW_HIDE);
    if (done) KillTimer(nullptr, timer);
}

void InkInfo(SceneContext& ctx, const std::wstring& chips) {
    WriteScenario(ctx, kPrinterHead + chips);
    const uint16_t codes[4] = {1, 3, 4, 5};
    SetTimer(nullptr, 0, 20, HoldUntilAnswered);
    g_inkInfo.DoModal(nullptr, ctx.packageDir + L"KVM1000.DAT", ctx.printer, codes, ctx.resModule);
}

void InkInfoGenuine(SceneContext& ctx) {
    InkInfo(ctx, Slot(1, L"01;PDY:1A;PDM:04;IC1:1201;IC2:000C;LOG:KORVA;") +
                     Slot(2, L"01;PDY:1A;PDM:02;IC1:1202;IC2:0021;LOG:KORVA;") +
                     Slot(3, L"01;PDY:19;PDM:0B;IC1:1202;IC2:0022;LOG:KORVA-INKS;") +
                     Slot(4, L"01;PDY:1A;PDM:01;IC1:1202;IC2:0023;LOG:KORVA;"));
}

// Slot 2 answers with a broken reply; slot 3 holds a cartridge of another maker.
void InkInfoMixed(SceneContext& ctx) {
    InkInfo(ctx, Slot(1, L"01;PDY:1A;PDM:04;IC1:1201;IC2:000C;LOG:KORVA;") + Slot(2, L"01;IC1:12") +
                     Slot(3, L"01;PDY:18;PDM:07;IC1:7701;IC2:0042;LOG:INKWELL;") +
                     Slot(4, L"01;PDY:1A;PDM:01;IC1:1202;IC2:0023;LOG:KORVA;"));
}
}  // namespace

KV_SCENE(L"cartridge-warning-0", Warning0);
KV_SCENE(L"cartridge-warning-1", Warning1);
KV_SCENE(L"cartridge-warning-2", Warning2);
KV_SCENE(L"cartridge-warning-3", Warning3);
KV_SCENE(L"cartridge-wait", Wait);
KV_SCENE(L"cartridge-wait-printing", WaitBeforePrinting);
KV_SCENE(L"cartridge-info-genuine", InkInfoGenuine);
KV_SCENE(L"cartridge-info-mixed", InkInfoMixed);
