// Which dialog type the status window shows: the condition table that maps the job state, the
// error flag and a few requirements to a new type, the hand-off of a waiting job to the wait
// dialog, and the first type by the kind of start. Values only; the window carries them out.
#pragma once

#include <cstdint>

#include "window/dialog_type.h"

// Kinds of start a caller asks for; anything else is a detail start.
inline constexpr int kViewTypePopup = 1;
inline constexpr int kViewTypeProgressRequest = 3;
inline constexpr int kViewTypeProgress = 4;

// Condition words: the job state plus 1 (normal) or 2 (error), and requirement bits.
inline constexpr uint32_t kCondReady = 0x100;
inline constexpr uint32_t kCondPrinting = 0x200;
inline constexpr uint32_t kCondWaiting = 0x400;
inline constexpr uint32_t kCondNormal = 1;
inline constexpr uint32_t kCondError = 2;
inline constexpr uint32_t kCondAutoMode = 0x10000;
inline constexpr uint32_t kCondSameStatus = 0x20000;
inline constexpr uint32_t kCondHelpWindow = 0x100000;

struct ConditionRow {
    int iCurrent;  // -1 matches any type; 0 ends the table
    uint32_t dwCondition;
    int iNew;
};

// Ended by a row whose current type is 0.
extern const ConditionRow ConditionTable[];

// The wait reason of a job whose double-sided printing waits for the user.
inline constexpr uint32_t kWaitReasonDoubleSidedNext = 4;

struct ConditionInput {
    int iCurrentType = VRO_DLGTYPE_DETAIL;
    bool bError = false;         // the pop-up output for the record's notification number
    bool bJobPrinting = false;   // the progress info holds a valid current job
    int nQueuedJobs = 0;         // jobs the progress meter holds
    bool bAutoMode = false;      // opened automatically
    bool bHelpWindow = false;    // the help viewer opened by the window exists
    int iStatusNo = 0;           // the record's real status number
    int iPreviousStatusNo = -1;  // the number stored at the previous check
    bool bWaitDialog = false;    // a wait dialog is announced
    bool bWindowVisible = true;
    uint32_t dwSelectedWaitReason = 0;  // the meter's selected wait reason
};

enum class WaitHandOff {
    None,
    PostWait,   // post the waiting job to this window (the caller reads the job id)
    SendError,  // tell the wait dialog that the printer is in an error
};

struct ConditionDecision {
    uint32_t dwCondition = 0;  // job state + 1 or 2
    int iRow = -1;             // the table row that applied; -1 none
    int iNewType = 0;          // 0: the window closes
    WaitHandOff handOff = WaitHandOff::None;
    bool bShowForWaitDialog = false;  // show the window (hidden again in type 4) before the change
    bool bChangeType = false;         // the new type differs from the current one
    bool bEndGrace = false;           // the change ends the grace period
};

// The error that the wait dialog must show: an error other than ink low, communication error
// and the ink-related number 32.
bool IsWaitDialogError(bool bError, int iStatusNo);

ConditionDecision DecideDialogCondition(const ConditionInput& in);

// What the window does first for a kind of start.
enum class FirstStatus {
    Default,    // read the stored status of the printer (pop-up start)
    Searching,  // forced status 1000 until the first reply
};

struct FirstDialog {
    bool bSavePos = false;
    bool bAutoMode = false;
    FirstStatus status = FirstStatus::Searching;
    bool bHandleRequest = false;  // handle the request blob as a copy-data request
    int iDialogType = VRO_DLGTYPE_DETAIL;
    const wchar_t* pszTrace = L"";
};

FirstDialog DecideFirstDialog(int iViewType);
