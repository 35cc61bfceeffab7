// Answers of a print server's SNMP agent: the strict BER reader and the trace mask.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/snmp_ber_parser.h"
#include "comm/snmp_packet.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy, so that any read past the end is reported.
    std::vector<uint8_t> copy(data, data + size);
    SnmpMessage msg;
    const bool ok = ParseSnmpMessage(copy.data(), copy.size(), &msg);
    if (!ok) {
        // A refused packet leaves the record as initialised.
        Check(msg.nBindingCount == 0 && msg.ObjectId.empty() && msg.Value.empty());
        Check(msg.nCommunityOffset == 0 && msg.nCommunityLength == 0);
    } else {
        Check(msg.nBindingCount == 0 || msg.nBindingCount == 1);
        Check(msg.nCommunityOffset + msg.nCommunityLength <= size);
        Check((msg.byPduType & 0xA0) == 0xA0 && msg.byPduType != 0x30);
        Check(msg.ObjectId.size() + msg.Value.size() < size);
        if (msg.nBindingCount == 0) Check(msg.ObjectId.empty() && msg.Value.empty());
        // Strict framing: no proper prefix of an accepted packet is accepted.
        SnmpMessage shorter;
        Check(!ParseSnmpMessage(copy.data(), copy.size() - 1, &shorter));
    }
    // The trace copy differs from the packet at most inside the community.
    const std::vector<uint8_t> masked = MaskSnmpCommunity(copy.data(), copy.size());
    Check(masked.size() == size);
    for (size_t i = 0; i < size; ++i) {
        const bool inCommunity =
            ok && i >= msg.nCommunityOffset && i < msg.nCommunityOffset + msg.nCommunityLength;
        if (masked[i] != copy[i]) Check(!ok || inCommunity);
        if (inCommunity) Check(masked[i] == '*');
    }
    // The request builder and the reader agree; a command byte of 0x80 or more takes two
    // identifier bytes, and every length must stay in short form.
    size_t high = 0;
    for (uint8_t b : copy) high += b >= 0x80 ? 1 : 0;
    const std::vector<uint8_t> request = BuildSnmpGetRequest("zorvex", 4242, copy.data(), size);
    Check(request.empty() == (size + high > 82));
    if (!request.empty()) {
        SnmpMessage parsed;
        Check(request.size() == 47 + size + high);
        Check(ParseSnmpMessage(request.data(), request.size(), &parsed));
        Check(parsed.byPduType == kSnmpGetRequest && parsed.nBindingCount == 1);
        Check(parsed.byValueType == 0x05 && parsed.Value.empty());
        Check(parsed.ObjectId.size() == 15 + size + high);
    }
    return 0;
}
