// The status window in each printer state and dialog type, shown through the status-window host
// on the sample model's template, and the version dialog.
#include <memory>
#include <string>

#include "interface/fill_printer_information.h"
#include "scene.h"
#include "status_host.h"
#include "window/version_dialog.h"

namespace {
// A printer state as the host takes it, and whether a print job goes with it.
struct StatusScene {
    HostStatus status;
    bool job;  // a job half done
};

// An error of -1 or an empty warning list makes BuildBinaryReply leave out that field. Logo and
// forcedNo keep the defaults of HostStatus; a caller that needs them sets them afterwards, as the
// non-genuine scene does.
HostStatus WithInks(uint8_t state, int error, std::vector<uint8_t> warnings,
                    std::vector<HostInk> inks) {
    HostStatus status;
    status.state = state;
    status.error = error;
    status.warnings = std::move(warnings);
    status.inks = std::move(inks);
    return status;
}

// Turns a state name into its data. Each ink is a cartridge code and a level, so {3, 72} is code 3
// at 72; the ink-low and ink-out scenes change only code 4, to 6 and to 0.
StatusScene Scene(const wchar_t* name) {
    std::wstring n = name;
    const std::vector<HostInk> inks = {{3, 72}, {5, 55}, {4, 64}, {1, 81}};
    if (n == L"ready") return {WithInks(0x04, -1, {}, inks), false};
    if (n == L"printing") return {WithInks(0x01, -1, {}, inks), true};
    if (n == L"ink-low")
        return {WithInks(0x04, -1, {0x12}, {{3, 72}, {5, 55}, {4, 6}, {1, 81}}), false};
    if (n == L"ink-out")
        return {WithInks(0x00, 0x05, {}, {{3, 72}, {5, 55}, {4, 0}, {1, 81}}), true};
    if (n == L"paper-out") return {WithInks(0x00, 0x06, {}, inks), true};
    if (n == L"cover-open") return {WithInks(0x08, -1, {}, inks), false};
    if (n == L"non-genuine") {
        HostStatus status = WithInks(0x04, -1, {}, inks);
        status.logo = 0x001;
        return {status, false};
    }
    // Names not matched above end here: "offline" gets number 59, and any other name, "comm-error"
    // as well as a misspelt one, gets 21. A forced number other than 0 makes MakeHostStatus skip
    // the binary reply.
    HostStatus forced;
    forced.forcedNo = n == L"offline" ? 59 : 21;
    return {forced, false};
}

// Builds the status, the optional job and the host window, then returns while the window stays
// open for the tool's message loop.
void ShowStatus(SceneContext& ctx, const wchar_t* state, int type) {
    // The printer's information names the cartridges of the ink messages, as for the library's
    // own window.
    FillPrinterInformation(ctx.printer, ctx.driver, ctx.port, ctx.model);
    StatusScene scene = Scene(state);
    // These are static because the window outlives this call and was given plain pointers to the
    // status and the job. At exit they are destroyed in reverse order, so the host goes before the
    // data it was given.
    static std::unique_ptr<CPrinterStatus> status;
    static CProgressInfo job;
    static std::unique_ptr<CStatusHost> host;
    status = MakeHostStatus(scene.status);
    // The progress type gets a job even when the state has none: "ready" sets job to false, yet
    // its progress window shows page 3 of the sample report.
    if (scene.job || type == VRO_DLGTYPE_PROGRESS) {
        job.SetProgressData(MakeHostJob(12, L"Quarterly sales report.docx", 3, 1, 50, 100, 150));
    }
    host = std::make_unique<CStatusHost>(ctx.resModule, ctx.printer, ctx.port,
                                         ctx.packageDir + L"KVM1000.DAT", ctx.model);
    if (!host->Create()) return;
    // The view options are set after Create, which initialises the view, and before Apply, so that
    // its first refresh already finds them.
    host->View().SetSupportLink(true);
    host->View().SetHtmlViewer(true);
    host->View().SetInkTankViewCtrl(true);
    host->View().SetInkTankViewState(true);
    // Without job data the view gets a null job instead of an empty record.
    host->Apply(status.get(), job.IsValid() ? &job : nullptr, type);
}

// One function per state and type; each registration needs a line of its own.
#define KV_STATUS_SCENE_FNS(state, id)                \
    void Popup_##id(SceneContext& ctx) {              \
        ShowStatus(ctx, state, VRO_DLGTYPE_POPUP);    \
    }                                                 \
    void Detail_##id(SceneContext& ctx) {             \
        ShowStatus(ctx, state, VRO_DLGTYPE_DETAIL);   \
    }                                                 \
    void Progress_##id(SceneContext& ctx) {           \
        ShowStatus(ctx, state, VRO_DLGTYPE_PROGRESS); \
    }

// Each line makes three functions. The id is pasted into their names and so cannot contain a
// hyphen, while the string must match a name tested in Scene: L"ink-low" with inklow gives
// Popup_inklow, Detail_inklow and Progress_inklow.
KV_STATUS_SCENE_FNS(L"ready", ready)
KV_STATUS_SCENE_FNS(L"printing", printing)
KV_STATUS_SCENE_FNS(L"ink-low", inklow)
KV_STATUS_SCENE_FNS(L"ink-out", inkout)
KV_STATUS_SCENE_FNS(L"paper-out", paperout)
KV_STATUS_SCENE_FNS(L"cover-open", coveropen)
KV_STATUS_SCENE_FNS(L"comm-error", commerror)
KV_STATUS_SCENE_FNS(L"offline", offline)
KV_STATUS_SCENE_FNS(L"non-genuine", nongenuine)

KV_SCENE(L"window-popup-ready", Popup_ready);
KV_SCENE(L"window-detail-ready", Detail_ready);
KV_SCENE(L"window-progress-ready", Progress_ready);
KV_SCENE(L"window-popup-printing", Popup_printing);
KV_SCENE(L"window-detail-printing", Detail_printing);
KV_SCENE(L"window-progress-printing", Progress_printing);
KV_SCENE(L"window-popup-ink-low", Popup_inklow);
KV_SCENE(L"window-detail-ink-low", Detail_inklow);
KV_SCENE(L"window-progress-ink-low", Progress_inklow);
KV_SCENE(L"window-popup-ink-out", Popup_inkout);
KV_SCENE(L"window-detail-ink-out", Detail_inkout);
KV_SCENE(L"window-progress-ink-out", Progress_inkout);
KV_SCENE(L"window-popup-paper-out", Popup_paperout);
KV_SCENE(L"window-detail-paper-out", Detail_paperout);
KV_SCENE(L"window-progress-paper-out", Progress_paperout);
KV_SCENE(L"window-popup-cover-open", Popup_coveropen);
KV_SCENE(L"window-detail-cover-open", Detail_coveropen);
KV_SCENE(L"window-progress-cover-open", Progress_coveropen);
KV_SCENE(L"window-popup-comm-error", Popup_commerror);
KV_SCENE(L"window-detail-comm-error", Detail_commerror);
KV_SCENE(L"window-progress-comm-error", Progress_commerror);
KV_SCENE(L"window-popup-offline", Popup_offline);
KV_SCENE(L"window-detail-offline", Detail_offline);
KV_SCENE(L"window-progress-offline", Progress_offline);
KV_SCENE(L"window-popup-non-genuine", Popup_nongenuine);
KV_SCENE(L"window-detail-non-genuine", Detail_nongenuine);
KV_SCENE(L"window-progress-non-genuine", Progress_nongenuine);

void VersionDialog(SceneContext& ctx) {
    // packageDir ends in a backslash, so the file name is simply appended. The loaded module is
    // passed to the dialog as one of its version sources.
    HMODULE library = LoadLibraryW((ctx.packageDir + L"K_V6M0RD.DLL").c_str());
    CVersionDialog dialog(ctx.resModule,
                          VersionSources{ctx.printer, ctx.driver, ctx.packageDir + L"KVM1000.DAT",
                                         ctx.model, library});
    dialog.Run(nullptr);
}
KV_SCENE(L"window-version", VersionDialog);
}  // namespace
