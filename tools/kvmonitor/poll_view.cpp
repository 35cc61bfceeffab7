/*
 * Turns one poll's outcome into a PollView: a real reply is read back from the printer's per-user
 * registry key and decoded, while a successful poll without one gets its status number from
 * ForcedStatusOf.
 */
#include "poll_view.h"

#include <memory>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "interface/base_info.h"
#include "status/status_info.h"
#include "status/status_tables.h"

int ForcedStatusOf(const CBaseInfo& info) {
    CRegKey key;
    // A key that does not open leaves 2 here, which ends as kStatusCommError like every value
    // except 5 and 3.
    DWORD comStatus = 2;
    if (key.Open(HKEY_CURRENT_USER, info.CurrentUserKey(), false, KEY_READ)) {
        comStatus = key.ReadDword(regnames::kComStatus, 2);
    }
    if (comStatus == 5) return kStatusOffline;
    if (comStatus == 3) return kStatusComStatusKept;
    return kStatusCommError;
}

PollView Describe(const CBaseInfo& info, CStatusInfo& statusInfo, HMODULE resources, DWORD channel,
                  int result, int real) {
    PollView view;
    std::unique_ptr<CPrinterStatus> status;
    if (result == 1 && real != 0) {
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, info.CurrentUserKey(), false, KEY_READ)) {
            const std::vector<BYTE> reply = key.ReadStatus();
            status = statusInfo.CreateStatusObject(channel, reply.data(),
                                                   static_cast<int>(reply.size()), 0, 0, 0);
        }
    } else if (result == 1) {
        status = statusInfo.CreateStatusObject(channel, nullptr, 0, ForcedStatusOf(info), 0, 0);
    }
    // Still null when result is not 1, the key did not open or no object was created; the caller
    // then gets nNotify 0, empty strings and no inks.
    if (!status) return view;
    view.nNotify = status->NotifyNo();
    view.strTitle = LoadResString(static_cast<UINT>(status->StatusInfo()[kColTitleID]), resources);
    status->GetStatusSubMessage(&view.strMessage);
    const PrinterStatusData& data = status->StatusData();
    for (int i = 0; i < data.InkLevelCount; ++i) view.Inks.push_back(data.Ink[i]);
    return view;
}
