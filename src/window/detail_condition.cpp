/*
 * Turns a snapshot of the window's state into a decision without touching the window. Job state
 * and error flag form a condition word, the first table row that fits gives the new dialog type,
 * and the hand-off to the wait dialog is chosen separately from the same input. Another function
 * picks the settings for the window's start.
 */
#include "window/detail_condition.h"

// Order matters because the first fitting row wins, so rows with requirement bits stand before the
// looser ones they narrow. The -1 rows without such bits cover all six pairs of state and error;
// if one were missing, the new type could stay 0, which closes the window.
const ConditionRow ConditionTable[] = {
    {2, 0x10401, 4}, {3, 0x10401, 4},   {4, 0x401, 4},    {4, 0x20402, 4}, {4, 0x402, 1},
    {1, 0x402, 1},   {-1, 0x110101, 4}, {-1, 0x10101, 0}, {-1, 0x101, 2},  {-1, 0x102, 2},
    {-1, 0x201, 3},  {-1, 0x202, 1},    {-1, 0x401, 2},   {-1, 0x402, 2},  {0, 0, 0},
};

namespace {

bool RowApplies(const ConditionRow& row, const ConditionInput& in, uint32_t condition) {
    if (row.iCurrent != -1 && row.iCurrent != in.iCurrentType) return false;
    if ((row.dwCondition & 0xFFFF) != condition) return false;
    if ((row.dwCondition & kCondAutoMode) != 0 && !in.bAutoMode) return false;
    if ((row.dwCondition & kCondHelpWindow) != 0 && !in.bHelpWindow) return false;
    if ((row.dwCondition & kCondSameStatus) != 0 && in.iStatusNo != in.iPreviousStatusNo) {
        return false;
    }
    return true;
}

bool IsInkStatus(int statusNo) {
    return statusNo == 20 || statusNo == 32;
}

}  // namespace

bool IsWaitDialogError(bool bError, int iStatusNo) {
    return bError && iStatusNo != 20 && iStatusNo != 21 && iStatusNo != 32;
}

ConditionDecision DecideDialogCondition(const ConditionInput& in) {
    ConditionDecision out;
    // A current job outranks queued ones. With two queued jobs, no current job and no error, the
    // word is 0x400 + 1 = 0x401; type 2 in automatic mode then matches row 0 and becomes 4.
    const uint32_t state = in.bJobPrinting      ? kCondPrinting
                           : in.nQueuedJobs > 0 ? kCondWaiting
                                                : kCondReady;
    out.dwCondition = state + (in.bError ? kCondError : kCondNormal);
    for (int i = 0; ConditionTable[i].iCurrent != 0; ++i) {
        if (RowApplies(ConditionTable[i], in, out.dwCondition)) {
            out.iRow = i;
            out.iNewType = ConditionTable[i].iNew;
            break;
        }
    }

    const bool waitError = IsWaitDialogError(in.bError, in.iStatusNo);
    if (!in.bWaitDialog) {
        if (in.dwSelectedWaitReason == kWaitReasonDoubleSidedNext && !waitError) {
            out.handOff = WaitHandOff::PostWait;
        }
    } else if (waitError) {
        out.handOff = WaitHandOff::SendError;
    }

    // A close leaves the change flags unset but keeps the hand-off chosen above.
    if (out.iNewType == VRO_DLGTYPE_CLOSE) return out;
    if (out.iNewType != in.iCurrentType) {
        out.bChangeType = true;
        out.bShowForWaitDialog = in.bWaitDialog && !in.bWindowVisible &&
                                 out.iNewType == VRO_DLGTYPE_POPUP && IsInkStatus(in.iStatusNo);
        out.bEndGrace = out.iNewType != VRO_DLGTYPE_DETAIL;
    }
    return out;
}

FirstDialog DecideFirstDialog(int iViewType) {
    FirstDialog first;
    switch (iViewType) {
        case kViewTypePopup:
            first.bSavePos = true;
            first.bAutoMode = true;
            first.status = FirstStatus::Default;
            first.iDialogType = VRO_DLGTYPE_DETAIL;
            first.pszTrace = L"First dialog type : Popup\n";
            break;
        case kViewTypeProgressRequest:
        case kViewTypeProgress:
            first.bSavePos = true;
            first.bAutoMode = true;
            first.bHandleRequest = true;
            first.iDialogType = VRO_DLGTYPE_HIDEPROGRESS;
            first.pszTrace = L"First dialog type : ProgressMeter\n";
            break;
        default:
            first.pszTrace = L"First dialog type : Detail\n";
            break;
    }
    return first;
}
