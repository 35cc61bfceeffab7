/*
 * Reads an SNMP message by walking nested tag-length-value elements, each confined to the content
 * range of the one around it. ReadTlv does the bounds checking, and the other readers add which
 * tag must come next and that the last element ends exactly where its container does. The result
 * is built in a local message and handed over only when the whole packet fits. Matching a reply to
 * its request and masking a packet for the trace build on the same pieces.
 */
#include "comm/snmp_ber_parser.h"

namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kObjectId = 0x06;
constexpr uint8_t kSequence = 0x30;

struct Tlv {
    uint8_t tag = 0;
    size_t begin = 0;  // first content byte
    size_t end = 0;    // one past the last content byte
};

bool IsConstructed(uint8_t tag) {
    // The mask accepts tags with bits 0x80 and 0x20 both set, such as 0xA0 and 0xA2. 0x30 lacks
    // the high bit, so it is compared by itself.
    return tag == kSequence || (tag & 0xA0) == 0xA0;
}

// One element at pos inside [pos, limit); false when its header or content runs past limit.
bool ReadTlv(const uint8_t* data, size_t pos, size_t limit, Tlv* tlv) {
    // Needs pos <= limit, since the unsigned subtraction would wrap otherwise. Callers keep to
    // this by passing the begin or end of an element already checked against the same limit.
    if (limit - pos < 2) return false;
    tlv->tag = data[pos];
    const uint8_t first = data[pos + 1];
    pos += 2;
    uint64_t length = first;
    if (first >= 0x80) {
        const size_t count = first & 0x7F;
        // 0x80 itself, which announces no length bytes, is refused, and so are more than four.
        if (count < 1 || count > 4 || limit - pos < count) return false;
        length = 0;
        // Big-endian: 0x82 0x01 0x00 gives count 2 and length 256. Four bytes at most cannot
        // overflow the 64-bit value.
        for (size_t i = 0; i < count; ++i) length = (length << 8) | data[pos + i];
        pos += count;
    }
    // Compared with the bytes left instead of adding to pos first, so a huge length cannot wrap
    // past the check.
    if (length > limit - pos) return false;
    tlv->begin = pos;
    tlv->end = pos + static_cast<size_t>(length);
    return true;
}

// Moves *pos past the element only on success, which lets Parse chain the calls.
bool ReadByteInteger(const uint8_t* data, size_t* pos, size_t limit, uint8_t* value) {
    Tlv tlv;
    if (!ReadTlv(data, *pos, limit, &tlv) || tlv.tag != kInteger || tlv.end - tlv.begin != 1)
        return false;
    *value = data[tlv.begin];
    *pos = tlv.end;
    return true;
}

bool ReadBindings(const uint8_t* data, const Tlv& list, SnmpMessage* msg) {
    size_t pos = list.begin;
    while (pos < list.end) {
        Tlv binding, oid, value;
        // Counted before reading, so a second binding fails whatever it holds, while an empty list
        // passes with a count of 0.
        if (++msg->nBindingCount > 1) return false;
        if (!ReadTlv(data, pos, list.end, &binding) || binding.tag != kSequence) return false;
        if (!ReadTlv(data, binding.begin, binding.end, &oid) || oid.tag != kObjectId) return false;
        if (!ReadTlv(data, oid.end, binding.end, &value) || IsConstructed(value.tag) ||
            value.end != binding.end)
            return false;
        msg->ObjectId.assign(data + oid.begin, data + oid.end);
        msg->byValueType = value.tag;
        msg->Value.assign(data + value.begin, data + value.end);
        pos = binding.end;
    }
    return true;
}

bool Parse(const uint8_t* data, size_t size, SnmpMessage* msg) {
    Tlv message, community, pdu, bindings;
    if (!ReadTlv(data, 0, size, &message) || message.tag != kSequence || message.end != size)
        return false;
    size_t pos = message.begin;
    if (!ReadByteInteger(data, &pos, message.end, &msg->byVersion)) return false;
    if (!ReadTlv(data, pos, message.end, &community) || community.tag != kOctetString) return false;
    msg->nCommunityOffset = community.begin;
    msg->nCommunityLength = community.end - community.begin;
    // The PDU must be constructed but not a plain SEQUENCE; which PDU it is gets recorded here and
    // judged by SnmpReplyMatches.
    if (!ReadTlv(data, community.end, message.end, &pdu) || pdu.tag == kSequence ||
        !IsConstructed(pdu.tag) || pdu.end != message.end)
        return false;
    msg->byPduType = pdu.tag;
    pos = pdu.begin;
    if (!ReadByteInteger(data, &pos, pdu.end, &msg->byRequestId) ||
        !ReadByteInteger(data, &pos, pdu.end, &msg->byErrorStatus) ||
        !ReadByteInteger(data, &pos, pdu.end, &msg->byErrorIndex))
        return false;
    if (!ReadTlv(data, pos, pdu.end, &bindings) || bindings.tag != kSequence ||
        bindings.end != pdu.end)
        return false;
    return ReadBindings(data, bindings, msg);
}

}  // namespace

bool ParseSnmpMessage(const uint8_t* data, size_t size, SnmpMessage* out) {
    if (out == nullptr) return false;
    *out = SnmpMessage();
    if (data == nullptr) return false;
    SnmpMessage msg;
    // Parse fills its target as it goes, so a failure halfway leaves partial fields in msg and
    // none in *out.
    if (!Parse(data, size, &msg)) return false;
    *out = std::move(msg);
    return true;
}

bool SnmpReplyMatches(const SnmpMessage& request, const SnmpMessage& reply) {
    if (reply.byPduType != kSnmpGetResponse || reply.byRequestId != request.byRequestId)
        return false;
    // Without a binding there is no identifier to compare, and the request-id alone decides. The
    // error status plays no part here.
    return reply.nBindingCount == 0 || reply.ObjectId == request.ObjectId;
}

std::vector<uint8_t> MaskSnmpCommunity(const uint8_t* data, size_t size) {
    if (data == nullptr) return {};
    std::vector<uint8_t> copy(data, data + size);
    // Only the head has to be sound: a reply that fails the full parse is traced too.
    Tlv message, version, community;
    if (!ReadTlv(data, 0, size, &message) || message.tag != kSequence) return copy;
    if (!ReadTlv(data, message.begin, message.end, &version) || version.tag != kInteger)
        return copy;
    if (!ReadTlv(data, version.end, message.end, &community) || community.tag != kOctetString)
        return copy;
    // The copy keeps its length, so offsets in the trace still agree with the packet.
    for (size_t i = community.begin; i < community.end; ++i) copy[i] = '*';
    return copy;
}
