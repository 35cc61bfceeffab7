/*
 * Reads three switches from a machine-wide registry key, has SelectCommErrorNotices turn them into
 * message ids, and shows those as warning boxes one after another, in one attempt per object.
 */
#include "window/detail_comm_notice.h"

#include <string>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "resource_ids.h"
#include "window/detail_status_rules.h"

void CCommErrorNotice::ShowOnce(HWND owner, HMODULE resources) {
    if (m_bShown) return;
    // Set before the key is opened, so a failed open also uses up the attempt.
    m_bShown = true;
    CRegKey common;
    if (!common.Open(HKEY_LOCAL_MACHINE, regnames::kVroCommonKey, false, KEY_READ)) return;
    const CommErrorNotices notices = SelectCommErrorNotices(
        common.ReadDword(regnames::kRstFReplace, 0), common.ReadDword(regnames::kErrQxApiInUse, 0),
        common.ReadDword(regnames::kErrOthers, 0));
    const std::wstring caption = LoadResString(IDS_STATUS_CAPTION, resources);
    for (unsigned id : notices.ids) {
        if (id == 0) break;
        const std::wstring text = LoadResString(id, resources);
        KvMessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    }
}
