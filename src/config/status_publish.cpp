/*
 * Stores the reply bytes first, then the channel and last the received mark, so the mark follows
 * the data it announces.
 */
#include "config/status_publish.h"

#include "config/registry_names.h"

void PublishStatusReply(const CRegKey& target, uint32_t channel, const uint8_t* reply, DWORD size,
                        bool markReceived) {
    if (!target.IsOpen()) return;
    target.WriteBinary(regnames::kStatus, reply, size);
    target.WriteDword(regnames::kChannel, channel);
    if (markReceived) target.WriteDword(regnames::kComStatus, 1);
}
