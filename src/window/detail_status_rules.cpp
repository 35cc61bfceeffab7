/*
 * Turns the stored communication state and the status thread's results into the status number to
 * force, or into a code that tells the caller to keep the shown status or read the stored reply.
 * The functions keep no state between calls. Both ForcedStatus functions end in FallbackStatus, so
 * a plain communication failure gives the same number on either path.
 */
#include "window/detail_status_rules.h"

#include <cwchar>

#include "resource_ids.h"

namespace {

// What every non-reply failure falls back to once the specific cases are handled.
int FallbackStatus(const ForcedStatusInput& in) {
    // The order is the priority: kStatusSearching appears only when the printer is not offline and
    // iEnableGetStatusErr is not positive.
    if (in.bOffline) return kStatusOffline;
    if (in.iEnableGetStatusErr > 0) return kStatusCommError2;
    return in.bGraceOver ? kStatusCommError : kStatusSearching;
}

}  // namespace

int ResultFromComStatus(unsigned comStatus) {
    switch (comStatus) {
        case 0:
            return kResultCommFailed;
        case 1:
            return kResultStatus;
        case 3:
            return kResultKept;
        case 4:
            return kResultCommError2;
        case 5:
            return kResultOffline;
        default:
            // State 2 and values above 5 end here.
            return kResultNoChange;
    }
}

int ForcedStatusForResult(int result, const ForcedStatusInput& in) {
    switch (result) {
        case kResultKept:
            return kStatusComStatusKept;
        case kResultCommError2:
            return kStatusCommError2;
        case kResultOffline:
            return kStatusOffline;
        default:
            // There is no "keep the shown status" answer here, so kResultNoChange and
            // kResultStatus must be filtered out before the call.
            return FallbackStatus(in);
    }
}

int ForcedStatusForReadError(int error, const ForcedStatusInput& in) {
    if (error == kResultNoChange || error == kResultKept) return 0;
    return FallbackStatus(in);
}

int DefaultStatusForComStatus(unsigned comStatus, bool bOffline) {
    switch (comStatus) {
        case 1:
            return 0;
        case 3:
            return kStatusComStatusKept;
        case 4:
            return kStatusCommError2;
        case 5:
            return kStatusOffline;
        default:
            // Unlike in ResultFromComStatus, an unknown state forces an error status here.
            return bOffline ? kStatusOffline : kStatusCommError;
    }
}

CommErrorNotices SelectCommErrorNotices(unsigned rstFReplace, unsigned errQxApiInUse,
                                        unsigned errOthers) {
    // At most three of the four zeroed slots are filled, so a closing 0 remains: flags 1, 0, 1
    // give restart, others, 0, 0.
    CommErrorNotices notices;
    int n = 0;
    if (rstFReplace == 1) notices.ids[n++] = IDS_DETAIL_NOTICE_RESTART;
    if (errQxApiInUse == 1) notices.ids[n++] = IDS_DETAIL_NOTICE_IN_USE;
    if (errOthers == 1) notices.ids[n++] = IDS_DETAIL_NOTICE_OTHERS;
    return notices;
}

int TimerDefFromText(const wchar_t* text) {
    const long value = text != nullptr ? std::wcstol(text, nullptr, 10) : 0;
    // The limits themselves pass: "2" and "60" are kept, "1" and "61" give 10. Null or non-numeric
    // text counts as 0 and gives 10 too.
    return value > 60 || value < 2 ? 10 : static_cast<int>(value);
}
