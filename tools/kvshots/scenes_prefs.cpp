// The preferences dialog in both forms, the agent wait dialog and the entry-icon dialog.
#include "config/driver_paths.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/target_defaults.h"
#include "config/target_key.h"
#include "prefs/entry_icon_dlg.h"
#include "prefs/vro_env_dlg2.h"
#include "prefs/wait_dlg.h"
#include "scene.h"

namespace {
PreferenceArgs Args(const SceneContext& ctx) {
    PreferenceArgs args;
    args.strPrinter = ctx.printer;
    args.strDriver = ctx.driver;
    args.strPort = ctx.port;
    args.strModel = ctx.model;
    args.strDatFile = FindProfilePath(ctx.printer, ctx.driver, ctx.model);
    args.strResourcePath = ctx.packageDir + ctx.resModuleFile;
    if (GetTargetPrnKey(ctx.printer, false, &args.strKeyPath) != 0 &&
        CreateTargetPrnKey(ctx.printer, false, &args.strKeyPath) == 0) {
        SeedTargetDefaults(args.strDatFile, ctx.model, args.strKeyPath);
    }
    return args;
}

void FirstForm(SceneContext& ctx) {
    CVroEnvDlg dialog(Args(ctx));
    // If Prepare fails, the scene ends without showing the dialog.
    if (dialog.Prepare()) dialog.DoModal(nullptr);
}

void SecondForm(SceneContext& ctx) {
    CRegKey ordering;
    ordering.Open(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\KORVA\\") + ctx.driver + L" IO_URL",
                  true);
    ordering.WriteDword(regnames::kEnablePopup, 1);
    // Args has to run before the user key is opened: it finds or creates that key and supplies its
    // path in strKeyPath.
    const PreferenceArgs args = Args(ctx);
    CRegKey user;
    if (user.Open(HKEY_CURRENT_USER, args.strKeyPath, false, KEY_ALL_ACCESS)) {
        user.WriteDword(regnames::kQbGetBanner, 1);
    }
    CVroEnvDlg2 dialog(args);
    if (dialog.Prepare()) dialog.DoModal(nullptr);
}

void WaitAgent(SceneContext& ctx) {
    // The agent switch answers late, so the dialog stays for the picture.
    CRegKey info;
    info.Open(HKEY_LOCAL_MACHINE, regnames::kQxApiInfoKey, true);
    info.WriteSz(regnames::kInstallDir, ctx.packageDir);
    SetEnvironmentVariableW(L"KV_AGENTSET_DELAY_MS", L"20000");
    HMODULE res = LoadLibraryW((ctx.packageDir + ctx.resModuleFile).c_str());
    CWaitDlg dialog(res, ctx.driver, ctx.printer, 1);
    dialog.Execute(nullptr);
}

void EntryIcon(SceneContext& ctx) {
    HMODULE res = LoadLibraryW((ctx.packageDir + ctx.resModuleFile).c_str());
    CEntryIconDlg dialog(res, res);
    dialog.DoModal(nullptr);
}
}  // namespace

KV_SCENE(L"prefs-form1", FirstForm);
KV_SCENE(L"prefs-form2", SecondForm);
KV_SCENE(L"prefs-wait", WaitAgent);
KV_SCENE(L"prefs-entryicon", EntryIcon);
