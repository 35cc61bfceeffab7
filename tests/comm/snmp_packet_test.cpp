// The SNMP request builder and the strict reader of the agent's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/printer_commands.h"
#include "comm/snmp_ber_parser.h"
#include "comm/snmp_packet.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The default number 4242 takes two base-128 bytes in the identifier, as Oid below assumes.
Bytes Request(std::string_view community, const uint8_t* command, size_t length,
              unsigned enterprise = 4242) {
    return BuildSnmpGetRequest(community, enterprise, command, length);
}

// The identifier of the maker's subtree followed by the command bytes (all below 0x80).
Bytes Oid(unsigned enterprise, const Bytes& command) {
    // Splits the number into base-128 digits, with the top bit marking that another byte follows:
    // 4242 = 33 * 128 + 18 gives A1 12, and 300 gives 82 2C. Right only for 128 to 16383, the
    // numbers that need exactly two bytes.
    const uint8_t e1 = static_cast<uint8_t>(0x80 | (enterprise >> 7));
    const uint8_t e2 = static_cast<uint8_t>(enterprise & 0x7F);
    // 0x2B packs the first two arcs, 1.3, as 40 * 1 + 3. The fixed part is 15 bytes long, which
    // the length checks below count on.
    Bytes oid = {0x2B, 0x06, 0x01, 0x04, 0x01, e1,   e2,  0x01,
                 0x02, 0x02, 0x2C, 0x01, 0x01, 0x02, 0x01};
    oid.insert(oid.end(), command.begin(), command.end());
    return oid;
}

// Writes the short length form only, so the content has to stay below 128 bytes.
Bytes Tlv(uint8_t tag, const Bytes& content) {
    Bytes out{tag, static_cast<uint8_t>(content.size())};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A GetResponse as an agent sends it.
Bytes Response(uint8_t errorStatus, const Bytes& oid, const Bytes& value, uint8_t requestId = 1) {
    // Built from the inside out, because each length byte needs its finished content. The error
    // index is always 0, and the error status may be set together with a value.
    Bytes binding = Tlv(0x30, Cat({Tlv(0x06, oid), Tlv(0x04, value)}));
    Bytes pdu = Cat(
        {{0x02, 0x01, requestId, 0x02, 0x01, errorStatus, 0x02, 0x01, 0x00}, Tlv(0x30, binding)});
    return Tlv(
        0x30, Cat({{0x02, 0x01, 0x00}, Tlv(0x04, {'z', 'o', 'r', 'v', 'e', 'x'}), Tlv(0xA2, pdu)}));
}

TEST(SnmpPacket, TenByteCommandGivesTheTablesLayout) {
    const Bytes packet = Request("zorvex", kResetCommand, sizeof(kResetCommand));
    // Ten command bytes plus 47 of framing. The outer length leaves out its own two bytes: 57 - 2
    // = 55 = 0x37.
    ASSERT_EQ(packet.size(), 57u);
    EXPECT_EQ(packet[0], 0x30);
    EXPECT_EQ(packet[1], 0x37);
    EXPECT_EQ(Bytes(packet.begin() + 2, packet.begin() + 13),
              (Bytes{0x02, 0x01, 0x00, 0x04, 0x06, 'z', 'o', 'r', 'v', 'e', 'x'}));
    // The nested lengths, from the inside: 0x19 is 15 + 10 identifier bytes; 0x1D adds the
    // identifier's two-byte header and the two-byte NULL; 0x1F adds the binding's header; 0x2A
    // adds the list's header and the nine bytes of request-id, error status and error index.
    EXPECT_EQ(Bytes(packet.begin() + 13, packet.begin() + 30),
              (Bytes{0xA0, 0x2A, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x1F,
                     0x30, 0x1D, 0x06, 0x19}));
    const Bytes command(std::begin(kResetCommand), std::end(kResetCommand));
    EXPECT_EQ(Bytes(packet.begin() + 30, packet.begin() + 55), Oid(4242, command));
    EXPECT_EQ(packet[55], 0x05);
    EXPECT_EQ(packet[56], 0x00);
}

TEST(SnmpPacket, CommunityLengthMovesBothLengthBytes) {
    const Bytes six = Request("zorvex", kStatusProbeCommand, sizeof(kStatusProbeCommand));
    const Bytes nine = Request("community", kStatusProbeCommand, sizeof(kStatusProbeCommand));
    ASSERT_EQ(six.size() + 3, nine.size());
    EXPECT_EQ(six[1] + 3, nine[1]);
    EXPECT_EQ(nine[6], 9);
    // The community lies outside the PDU, so from the PDU tag on nothing may differ. That tag sits
    // at 13 with six letters and at 16 with nine.
    EXPECT_EQ(Bytes(six.begin() + 13, six.end()), Bytes(nine.begin() + 16, nine.end()));
}

TEST(SnmpPacket, RefusesWhatShortFormsCannotCarry) {
    const Bytes big(83, 'a');  // 0x2D + 83 no longer fits one length byte
    // 0x2D + 82 = 127 is the largest length that one byte holds in the short form; one command
    // byte more gives 128 and the builder returns an empty packet.
    EXPECT_FALSE(Request("zorvex", big.data(), 82).empty());
    EXPECT_TRUE(Request("zorvex", big.data(), 83).empty());
    // 127 would need one base-128 byte and 16384 three. The builder takes only numbers of exactly
    // two, since the fixed lengths depend on that.
    EXPECT_TRUE(Request("zorvex", kResetCommand, sizeof(kResetCommand), 127).empty());
    EXPECT_TRUE(Request("zorvex", kResetCommand, sizeof(kResetCommand), 16384).empty());
    // A null command with a length is refused, not read.
    EXPECT_TRUE(Request("zorvex", nullptr, 3).empty());
}

TEST(SnmpPacket, HighCommandByteIsOneTwoByteComponent) {
    const uint8_t command[] = {'x', 0x85};
    const Bytes packet = Request("zorvex", command, sizeof(command));
    SnmpMessage msg;
    ASSERT_TRUE(ParseSnmpMessage(packet.data(), packet.size(), &msg));
    // 0x85 = 133 = 1 * 128 + 5, hence 81 05. The identifier then grows by one byte more than the
    // command has, so its length can't be taken from the command's size alone.
    EXPECT_EQ(msg.ObjectId, Oid(4242, {'x', 0x81, 0x05}));
}

TEST(SnmpBer, RequestsParseBackToTheirParts) {
    const Bytes packet = Request("zorvex", kStatusProbeCommand, sizeof(kStatusProbeCommand), 300);
    SnmpMessage msg;
    ASSERT_TRUE(ParseSnmpMessage(packet.data(), packet.size(), &msg));
    EXPECT_EQ(msg.byPduType, kSnmpGetRequest);
    EXPECT_EQ(msg.byRequestId, 1);
    EXPECT_EQ(msg.nBindingCount, 1);
    // The parser gives the community as a place in the packet, not as a copy; the offset is valid
    // only for the buffer that was parsed.
    EXPECT_EQ(std::string(packet.begin() + msg.nCommunityOffset,
                          packet.begin() + msg.nCommunityOffset + msg.nCommunityLength),
              "zorvex");
    EXPECT_EQ(msg.ObjectId, Oid(300, {'s', 't', 1, 0, 1}));
    EXPECT_EQ(msg.byValueType, 0x05);
    EXPECT_TRUE(msg.Value.empty());
}

TEST(SnmpBer, ResponseGivesErrorStatusAndValue) {
    const Bytes oid = Oid(4242, {'s', 't', 1, 0, 1});
    const Bytes packet = Response(2, oid, {0x00, 'O', 'K'});
    SnmpMessage msg;
    ASSERT_TRUE(ParseSnmpMessage(packet.data(), packet.size(), &msg));
    EXPECT_EQ(msg.byPduType, kSnmpGetResponse);
    // An error status does not make the parse fail: the message is well formed, and the caller has
    // to look at the status itself.
    EXPECT_EQ(msg.byErrorStatus, 2);
    EXPECT_EQ(msg.Value, (Bytes{0x00, 'O', 'K'}));
}

TEST(SnmpBer, MalformedMessagesFail) {
    const Bytes oid = Oid(4242, {'s', 't'});
    const Bytes good = Response(0, oid, {0x00, 'A'});
    // Copies the good message and changes one byte. Offsets in it: 0 and 1 the outer tag and
    // length, 2 the version, 5 the community, 13 the PDU tag, 15 the request-id.
    auto with = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // The long form 0x81 is accepted where the short one is.
    const Bytes longForm = Cat({{0x30, 0x81, good[1]}, Bytes(good.begin() + 2, good.end())});
    // All lengths are correct here, so only the number of bindings can make the parse fail.
    const Bytes twoBindings = [&] {
        Bytes binding = Tlv(0x30, Cat({Tlv(0x06, oid), Tlv(0x04, {0x00, 'A'})}));
        Bytes pdu = Cat({{0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00},
                         Tlv(0x30, Cat({binding, binding}))});
        return Tlv(0x30, Cat({{0x02, 0x01, 0x00}, Tlv(0x04, {'c'}), Tlv(0xA2, pdu)}));
    }();
    // Tag 0x30 has the constructed bit 0x20 set. Its content is a valid NULL, so the refusal rests
    // on the tag alone.
    const Bytes constructedValue = [&] {
        Bytes binding = Tlv(0x30, Cat({Tlv(0x06, oid), Tlv(0x30, {0x05, 0x00})}));
        Bytes pdu =
            Cat({{0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, Tlv(0x30, binding)});
        return Tlv(0x30, Cat({{0x02, 0x01, 0x00}, Tlv(0x04, {'c'}), Tlv(0xA2, pdu)}));
    }();
    // Each bad case breaks one rule. The 0x85 case spells the true length, 49, in five length
    // bytes: it is refused for its form, not for its value.
    struct Case {
        const char* what;
        Bytes packet;
        bool ok;
    } cases[] = {
        {"well formed", good, true},
        {"long form 0x81", longForm, true},
        {"length byte 0x85",
         Cat({{0x30, 0x85, 0, 0, 0, 0, good[1]}, Bytes(good.begin() + 2, good.end())}), false},
        {"indefinite length 0x80", with(1, 0x80), false},
        {"message length past the data", with(1, static_cast<uint8_t>(good[1] + 1)), false},
        {"trailing byte", Cat({good, {0x00}}), false},
        {"message not a SEQUENCE", with(0, 0x31), false},
        {"version not an INTEGER", with(2, 0x04), false},
        {"version two bytes long", with(3, 0x02), false},
        {"community not an OCTET STRING", with(5, 0x02), false},
        {"PDU tag without 0xA0 bits", with(13, 0x22), false},
        {"request-id not an INTEGER", with(15, 0x04), false},
        {"two bindings", twoBindings, false},
        {"constructed value", constructedValue, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SnmpMessage msg;
        EXPECT_EQ(ParseSnmpMessage(c.packet.data(), c.packet.size(), &msg), c.ok) << c.what;
        if (!c.ok) {
            // Holds for late failures too, such as the second binding, where an identifier has
            // already been readable: a caller never gets a half-filled message.
            EXPECT_TRUE(msg.ObjectId.empty() && msg.nBindingCount == 0) << c.what;
        }
    }
    // No cut of a good message parses: every length then runs past the data.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SnmpMessage msg;
        EXPECT_FALSE(ParseSnmpMessage(good.data(), cut, &msg)) << "cut at " << cut;
    }
}

// A reply belongs to a request only if it is a response, repeats the request-id and names the same
// object. Each false case breaks one of these and still parses, so the parser alone would let it
// through.
TEST(SnmpBer, ReplyMustAnswerItsRequest) {
    const Bytes request = Request("zorvex", kStatusProbeCommand, sizeof(kStatusProbeCommand));
    SnmpMessage sent;
    ASSERT_TRUE(ParseSnmpMessage(request.data(), request.size(), &sent));
    const Bytes oid = Oid(4242, {'s', 't', 1, 0, 1});
    struct Case {
        const char* what;
        Bytes reply;
        bool matches;
    } cases[] = {
        {"answer", Response(0, oid, {0, 'A'}), true},
        {"other request-id", Response(0, oid, {0, 'A'}, 2), false},
        {"other identifier", Response(0, Oid(4242, {'i', 'i'}), {0, 'A'}), false},
        {"a request, not a response", request, false},
    };
    for (const Case& c : cases) {
        SnmpMessage got;
        ASSERT_TRUE(ParseSnmpMessage(c.reply.data(), c.reply.size(), &got)) << c.what;
        EXPECT_EQ(SnmpReplyMatches(sent, got), c.matches) << c.what;
    }
}

TEST(SnmpBer, TraceCopyHidesTheCommunity) {
    const Bytes packet = Request("zorvex", kStatusProbeCommand, sizeof(kStatusProbeCommand));
    const Bytes masked = MaskSnmpCommunity(packet.data(), packet.size());
    ASSERT_EQ(masked.size(), packet.size());
    // The six letters lie at 7 to 12, after the outer header, the version and the community's own
    // tag and length. The mask keeps their number, so the other bytes in a trace stay at their
    // true offsets.
    EXPECT_EQ(std::string(masked.begin() + 7, masked.begin() + 13), "******");
    EXPECT_EQ(Bytes(masked.begin() + 13, masked.end()), Bytes(packet.begin() + 13, packet.end()));
    // A reply that fails the full parse still has its community hidden.
    Bytes broken = Cat({packet, {0x00}});
    // The outer length now covers the added byte, so the frame agrees with the data and only the
    // surplus after the PDU spoils the message.
    broken[1] = static_cast<uint8_t>(broken[1] + 1);
    const Bytes maskedBroken = MaskSnmpCommunity(broken.data(), broken.size());
    EXPECT_EQ(std::string(maskedBroken.begin() + 7, maskedBroken.begin() + 13), "******");
}

}  // namespace
