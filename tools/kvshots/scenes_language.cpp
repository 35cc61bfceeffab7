// The windows in German: each scene opens the English scene of the same name on the German
// resource module. The screenshot script starts these scenes with a German user language, so
// the library's own look-ups (the printer's resource module, the ink names) answer in German too.
#include <cstdio>

#include "scene.h"

namespace {
void UseGerman(SceneContext& ctx) {
    ctx.resModuleFile = L"K_VRES1D.DLL";
    if (PRIMARYLANGID(GetUserDefaultLangID()) != LANG_GERMAN)
        fwprintf(stderr,
                 L"kvshots: the user language is not German (start with LC_ALL=de_DE.UTF-8)\n");
}
}  // namespace

KV_SCENE_ALIAS(L"german-window-detail-ink-low", L"window-detail-ink-low", UseGerman);
KV_SCENE_ALIAS(L"german-window-progress-printing", L"window-progress-printing", UseGerman);
KV_SCENE_ALIAS(L"german-window-popup-paper-out", L"window-popup-paper-out", UseGerman);
KV_SCENE_ALIAS(L"german-window-detail-comm-error", L"window-detail-comm-error", UseGerman);
KV_SCENE_ALIAS(L"german-window-detail-non-genuine", L"window-detail-non-genuine", UseGerman);
KV_SCENE_ALIAS(L"german-window-version", L"window-version", UseGerman);
// The library's own window, which finds the German module through the printer's driver.
KV_SCENE_ALIAS(L"german-detail-ink-low", L"detail-ink-low", UseGerman);
KV_SCENE_ALIAS(L"german-prefs", L"prefs-form1", UseGerman);
KV_SCENE_ALIAS(L"german-prefs-form2", L"prefs-form2", UseGerman);
KV_SCENE_ALIAS(L"german-prefs-wait", L"prefs-wait", UseGerman);
KV_SCENE_ALIAS(L"german-prefs-entryicon", L"prefs-entryicon", UseGerman);
KV_SCENE_ALIAS(L"german-cartridge-warning-0", L"cartridge-warning-0", UseGerman);
KV_SCENE_ALIAS(L"german-cartridge-wait", L"cartridge-wait", UseGerman);
KV_SCENE_ALIAS(L"german-cartridge-info-mixed", L"cartridge-info-mixed", UseGerman);
KV_SCENE_ALIAS(L"german-dialogs-double-sides", L"dialogs-double-sides", UseGerman);
KV_SCENE_ALIAS(L"german-dialogs-trouble-general-1", L"dialogs-trouble-general-1", UseGerman);
KV_SCENE_ALIAS(L"german-dialogs-trouble-paper-3", L"dialogs-trouble-paper-3", UseGerman);
KV_SCENE_ALIAS(L"german-dialogs-judgment", L"dialogs-judgment", UseGerman);
KV_SCENE_ALIAS(L"german-ordering-buyink", L"ordering-buyink", UseGerman);
KV_SCENE_ALIAS(L"german-ordering-promo", L"ordering-promo", UseGerman);
KV_SCENE_ALIAS(L"german-ordering-promo2-intro", L"ordering-promo2-intro", UseGerman);
KV_SCENE_ALIAS(L"german-ordering-promo2-terms", L"ordering-promo2-terms", UseGerman);
KV_SCENE_ALIAS(L"german-ordering-package-popup", L"ordering-package-popup", UseGerman);
