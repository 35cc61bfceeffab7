// A plain dialog on the modeless base: shows that the screenshot pipeline works end to end.
#include "scene.h"
#include "window/base/modeless_dialog.h"

namespace {
void SampleDialog(SceneContext&) {
    CModelessDialog dialog(100, GetModuleHandleW(nullptr));
    dialog.Run(nullptr);
}
}  // namespace

KV_SCENE(L"base-sample", SampleDialog);
