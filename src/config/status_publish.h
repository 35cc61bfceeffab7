// The latest status reply of a printer, published in its target key for the other programs of
// the package and for the status window. The poll and the status thread both write it here.
#pragma once

#include <windows.h>

#include <cstdint>

#include "config/reg_key.h"

// "Status" (the reply bytes) and "Channel"; with markReceived also "ComStatus" = 1 (a reply
// arrived). Nothing happens on a key that is not open.
void PublishStatusReply(const CRegKey& target, uint32_t channel, const uint8_t* reply, DWORD size,
                        bool markReceived);
