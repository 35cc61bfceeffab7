// The status window with each set of command buttons: the main and sub button types that the
// printer's state chooses, and the buttons held while a printer command is outstanding.
#include <memory>
#include <string>

#include "interface/fill_printer_information.h"
#include "scene.h"
#include "status/print_job_probe.h"
#include "status_host.h"

namespace {
struct ButtonScene {
    uint8_t state;
    int error;
    int forcedNo;
    int type;
    bool pending;
};

void ShowButtons(SceneContext& ctx, const ButtonScene& scene) {
    FillPrinterInformation(ctx.printer, ctx.driver, ctx.port, ctx.model);
    HostStatus input;
    input.state = scene.state;
    input.error = scene.error;
    input.forcedNo = scene.forcedNo;
    input.inks = {{3, 72}, {5, 55}, {4, 64}, {1, 81}};
    static std::unique_ptr<CPrinterStatus> status;
    static std::unique_ptr<CStatusHost> host;
    status = MakeHostStatus(input);
    host = std::make_unique<CStatusHost>(ctx.resModule, ctx.printer, ctx.port,
                                         ctx.packageDir + L"KVM1000.DAT", ctx.model);
    if (!host->Create()) return;
    host->View().SetSupportLink(true);
    host->View().SetHtmlViewer(true);
    host->View().SetInkTankViewCtrl(true);
    host->View().SetInkTankViewState(true);
    host->Apply(status.get(), nullptr, scene.type);
    if (scene.pending) host->View().ButtonView().SetCommandPending(true);
}

// Paper discharge (1605) on the main button.
void Discharge(SceneContext& ctx) {
    ShowButtons(ctx, {0x00, 0x04, 0, VRO_DLGTYPE_POPUP, false});
}
// Job cancel (1606) on the main button and ink return (1608) on the sub button.
void InkCancel(SceneContext& ctx) {
    ShowButtons(ctx, {0x00, 0x06, 0, VRO_DLGTYPE_POPUP, false});
}
// The same while the command is outstanding: both held.
void InkCancelPending(SceneContext& ctx) {
    ShowButtons(ctx, {0x00, 0x06, 0, VRO_DLGTYPE_POPUP, true});
}
// Stop (1601).
void Stop(SceneContext& ctx) {
    ShowButtons(ctx, {0x00, 0x20, 0, VRO_DLGTYPE_POPUP, false});
}
// Job cancel with reset (1612).
void StopReset(SceneContext& ctx) {
    ShowButtons(ctx, {0x00, 0x01, 0, VRO_DLGTYPE_POPUP, false});
}
// Close (1600) and the offline cancel (1614) on the sub button, offered while a job waits (the
// spooler here lists none, so the scene says one does).
void OfflineCancel(SceneContext& ctx) {
    SetPrintJobEnumerator([](HANDLE) -> DWORD { return 1; });
    ShowButtons(ctx, {0x04, -1, 59, VRO_DLGTYPE_DETAIL, false});
}

KV_SCENE(L"commands-popup-discharge", Discharge);
KV_SCENE(L"commands-popup-ink-cancel", InkCancel);
KV_SCENE(L"commands-popup-ink-cancel-pending", InkCancelPending);
KV_SCENE(L"commands-popup-stop", Stop);
KV_SCENE(L"commands-popup-stop-reset", StopReset);
KV_SCENE(L"commands-detail-offline-cancel", OfflineCancel);
}  // namespace
