/*
 * Builds the request from the inside out, because each element's length byte must be known before
 * the element around it can be written. The command travels as trailing components of the object
 * identifier. Wrap enforces the one-byte length at each level, and any failure gives an empty
 * vector.
 */
#include "comm/snmp_packet.h"

namespace {

constexpr size_t kShortFormMax = 0x7F;

// Tag, short-form length, content; false when the content is too long for the short form.
bool Wrap(uint8_t tag, const std::vector<uint8_t>& content, std::vector<uint8_t>* out) {
    // content and out must be different vectors, as out is cleared before content is copied.
    if (content.size() > kShortFormMax) return false;
    out->clear();
    out->push_back(tag);
    out->push_back(static_cast<uint8_t>(content.size()));
    out->insert(out->end(), content.begin(), content.end());
    return true;
}

void Append(std::vector<uint8_t>* out, std::initializer_list<uint8_t> bytes) {
    out->insert(out->end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<uint8_t> BuildSnmpGetRequest(std::string_view community, unsigned enterprise,
                                         const uint8_t* command, size_t length) {
    if (enterprise < kSnmpEnterpriseMin || enterprise > kSnmpEnterpriseMax) return {};
    if (command == nullptr && length > 0) return {};
    // An early bound that also keeps the community's length byte valid below. The outermost Wrap
    // is the tighter limit: the fixed parts take 39 bytes, leaving 88 for the community and the
    // encoded command together.
    if (length > kShortFormMax || community.size() > kShortFormMax) return {};

    std::vector<uint8_t> oid(std::begin(kSnmpOidHead), std::end(kSnmpOidHead));
    // Base 128, high part first with the continuation bit: 4242 is 33 * 128 + 18 and becomes 0xA1
    // 0x12.
    Append(&oid, {static_cast<uint8_t>(0x80 | (enterprise >> 7)),
                  static_cast<uint8_t>(enterprise & 0x7F)});
    oid.insert(oid.end(), std::begin(kSnmpOidTail), std::end(kSnmpOidTail));
    for (size_t i = 0; i < length; ++i) {
        // 0x9B becomes 0x81 0x1B, while 0x1B stays a single byte.
        if (command[i] >= 0x80) oid.push_back(0x81);
        oid.push_back(static_cast<uint8_t>(command[i] & 0x7F));
    }

    std::vector<uint8_t> binding, bindings, pdu, message, packet, part;
    if (!Wrap(0x06, oid, &part)) return {};
    binding = part;
    Append(&binding, {0x05, 0x00});
    if (!Wrap(0x30, binding, &part)) return {};
    if (!Wrap(0x30, part, &bindings)) return {};
    // Three one-byte integers: request-id 1, error-status 0, error-index 0.
    pdu = {0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00};
    pdu.insert(pdu.end(), bindings.begin(), bindings.end());
    if (!Wrap(0xA0, pdu, &part)) return {};
    message = {0x02, 0x01, 0x00, 0x04, static_cast<uint8_t>(community.size())};
    message.insert(message.end(), community.begin(), community.end());
    message.insert(message.end(), part.begin(), part.end());
    if (!Wrap(0x30, message, &packet)) return {};
    return packet;
}
