// The purchase question and the promotion dialogs of the ordering service, and the tray side's
// package pop-up.
#include "ordering/kv_promo_dlg.h"
#include "ordering/package_popup_dlg.h"
#include "ordering/purchase_question.h"
#include "resource_ids.h"
#include "scene.h"

namespace {

void BuyInkQuestion(SceneContext& ctx) {
    BuyInkMsgDlg(ctx.resModule, ctx.printer, {});
}

void Promotion(SceneContext& ctx) {
    CKvPromoDlg(ctx.resModule).DoModal(nullptr);
}

void SmartIntro(SceneContext& ctx) {
    CKvPromo2_1Dlg(ctx.resModule).DoModal(nullptr);
}

// The terms step as it opens: both answers wait for the tick.
void SmartTerms(SceneContext& ctx) {
    CKvPromo2_2Dlg(ctx.resModule).DoModal(nullptr);
}

// The package pop-up with one ink low, as the tray opens it with the model's own texts.
void PackagePopUp(SceneContext& ctx) {
    PackagePopUpContent content;
    content.strPrinter = ctx.printer;
    static constexpr struct {
        uint8_t level;
        uint16_t code;
    } kInks[] = {{60, 3}, {40, 5}, {15, 4}, {80, 1}};
    for (const auto& ink : kInks) {
        OrderInk entry;
        entry.byLevel = ink.level;
        entry.wColorCode = ink.code;
        content.inks.push_back(entry);
    }
    CPackagePopUpDlg(ctx.resModule, std::move(content)).DoModal(nullptr);
}

}  // namespace

KV_SCENE(L"ordering-buyink", BuyInkQuestion);
KV_SCENE(L"ordering-promo", Promotion);
KV_SCENE(L"ordering-promo2-intro", SmartIntro);
KV_SCENE(L"ordering-promo2-terms", SmartTerms);
KV_SCENE(L"ordering-package-popup", PackagePopUp);
