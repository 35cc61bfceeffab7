// Strict reader of SNMPv1 messages (BER): the answer of a print server's agent. Plain C++:
// built natively for fuzzing. Nothing outside the given bytes is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint8_t kSnmpGetRequest = 0xA0;
inline constexpr uint8_t kSnmpGetResponse = 0xA2;

struct SnmpMessage {
    uint8_t byVersion = 0;
    size_t nCommunityOffset = 0;  // where the community's bytes lie in the packet
    size_t nCommunityLength = 0;
    uint8_t byPduType = 0;
    uint8_t byRequestId = 0;
    uint8_t byErrorStatus = 0;
    uint8_t byErrorIndex = 0;
    int nBindingCount = 0;  // 0 or 1
    std::vector<uint8_t> ObjectId;
    uint8_t byValueType = 0;
    std::vector<uint8_t> Value;
};

// A SEQUENCE of version, community and one PDU (request-id, error-status, error-index, then at
// most one variable binding of identifier and primitive value), each integer one byte long.
// Lengths in short form or 0x81 to 0x84; a length past its container, trailing bytes or any
// other shape fail. On failure *out is left as initialised.
bool ParseSnmpMessage(const uint8_t* data, size_t size, SnmpMessage* out);

// True when the reply is the GetResponse to the request: same request-id and, when the reply
// carries a binding, the same identifier.
bool SnmpReplyMatches(const SnmpMessage& request, const SnmpMessage& reply);

// A copy for the trace: the community's bytes are replaced by '*' when the bytes parse.
std::vector<uint8_t> MaskSnmpCommunity(const uint8_t* data, size_t size);
