// The purchase question and the promotion dialogs of the ordering service.
#include "ordering/kv_promo_dlg.h"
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

}  // namespace

KV_SCENE(L"ordering-buyink", BuyInkQuestion);
KV_SCENE(L"ordering-promo", Promotion);
KV_SCENE(L"ordering-promo2-intro", SmartIntro);
KV_SCENE(L"ordering-promo2-terms", SmartTerms);
