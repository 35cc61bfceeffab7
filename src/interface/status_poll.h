// One poll of the monitoring run: read the reply, decode it, publish it, decide pop-up and
// sound, or force a status number when the read failed.
#pragma once

#include <memory>

#include "config/trace_scope.h"
#include "status/printer_status.h"

struct StatusPollOutputs {
    int* pbPopup;
    int* pbSoundPlay;
    int* pbPrinting;
    int* pnRealStatusNo;
    int* pnSimpleStatusNo;
};

// 1 outputs valid; 0 no reply this time; -1 failed.
int PollPrinterStatus(TraceScope& trace, int iEnableGetStatusErr, const StatusPollOutputs& out);

// The status object for a reply (or for a forced status number when there is no reply).
std::unique_ptr<CPrinterStatus> CreatePolledStatus(uint32_t channel, const uint8_t* reply, int size,
                                                   int forcedStatusNo);

// Ends the run's interpreter with what it keeps (trouble choices, the utility module).
void ReleasePollStatusInfo();
