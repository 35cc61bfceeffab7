// Which status the status window shows when it has no reply to decode: the forced status
// numbers for the status thread's results and for the stored communication state. Values only.
#pragma once

#include "status/status_tables.h"

// Forced while the window still searches for the printer (grace period, no reply yet).
inline constexpr int kStatusSearching = 1000;
// Ink status that, like ink low, a waiting double-sided job tolerates.
inline constexpr int kStatusInkWait = 32;

// Results of the status thread and of reading the stored reply.
inline constexpr int kResultNoChange = 0;     // leave the shown status as it is
inline constexpr int kResultStatus = 1;       // a reply is stored in the registry
inline constexpr int kResultCommFailed = -1;  // first failure shows the communication notices
inline constexpr int kResultKept = -2;        // "ComStatus" 3
inline constexpr int kResultCommError2 = -3;  // "ComStatus" 4
inline constexpr int kResultOffline = -4;     // "ComStatus" 5

struct ForcedStatusInput {
    bool bOffline = false;        // the spooler says the printer is offline
    int iEnableGetStatusErr = 0;  // "EnableGetStatusErr"
    bool bGraceOver = true;       // the grace period after opening has ended
};

// The stored communication state read as a result, as the emergency path reads it.
int ResultFromComStatus(unsigned comStatus);

// Forced number for a status-thread result that is not a reply (device ID, status channel and
// emergency updates); kStatusSearching during the grace period.
int ForcedStatusForResult(int result, const ForcedStatusInput& in);

// Forced number for a failed read of the stored reply; 0 when the shown status stays (errors 0
// and -2).
int ForcedStatusForReadError(int error, const ForcedStatusInput& in);

// The pop-up start's status from the stored communication state: 0 means read the stored reply;
// otherwise the number to force.
int DefaultStatusForComStatus(unsigned comStatus, bool bOffline);

// Texts (string numbers) of the communication-error notices enabled in the machine settings,
// in the order they are shown; 0 ends the list.
struct CommErrorNotices {
    unsigned ids[4] = {};
};
CommErrorNotices SelectCommErrorNotices(unsigned rstFReplace, unsigned errQxApiInUse,
                                        unsigned errOthers);

// The status window's polling period from its string: values above 60 or below 2 become 10.
int TimerDefFromText(const wchar_t* text);
