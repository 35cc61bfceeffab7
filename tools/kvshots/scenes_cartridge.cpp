// Cartridge checks: the wait window of a check and the four logo warning variants.
#include "cartridge/csic_warn_dialog.h"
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

// A printer whose status carries no logo result and whose chips never answer: the window stays
// while the check waits.
void Wait(SceneContext& ctx) {
    WriteScenario(ctx,
                  L"[printer]\nname = Korva KV-1000\nport = LPT1:\n"
                  L"device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;\n"
                  L"channel = 0x10000005 0x0007\nchannel = 4 0x0004\n"
                  L"[status 4]\nreply = binary st=04 ink=03:01:64,05:03:32\n"
                  L"[command]\nprefix = \"ii\"\nreply = none\n"
                  L"[calls]\nQXReceive = hang\n");
    CsicWaitContext context;
    context.hResModule = ctx.resModule;
    CTavorWaitDlg dialog(context);
    dialog.DoModal(ctx.printer, 1);
}
}  // namespace

KV_SCENE(L"cartridge-warning-0", Warning0);
KV_SCENE(L"cartridge-warning-1", Warning1);
KV_SCENE(L"cartridge-warning-2", Warning2);
KV_SCENE(L"cartridge-warning-3", Warning3);
KV_SCENE(L"cartridge-wait", Wait);
