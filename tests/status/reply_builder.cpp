/*
 * Turns field text or tag records into raw reply bytes: header, two-byte little-endian length,
 * then data. BinaryReply collects records through chained calls, and Build puts the header and
 * length in front only at the end, so Length may be called at any point before it.
 */
#include "status/reply_builder.h"

Bytes AsciiReply(const std::string& fields, int endByte) {
    const std::string header = "@BDC ST\r\n";
    Bytes reply(header.begin(), header.end());
    // Counts the end byte even when endByte is 0 and none is added: "ST:04;" gives 7, sent as 07
    // 00.
    const std::size_t length = fields.size() + 1;
    reply.push_back(static_cast<uint8_t>(length & 0xFF));
    reply.push_back(static_cast<uint8_t>(length >> 8));
    reply.insert(reply.end(), fields.begin(), fields.end());
    if (endByte != 0) reply.push_back(static_cast<uint8_t>(endByte));
    return reply;
}

BinaryReply& BinaryReply::Tag(uint8_t tag, const Bytes& body) {
    m_Data.push_back(tag);
    m_Data.push_back(static_cast<uint8_t>(body.size()));
    m_Data.insert(m_Data.end(), body.begin(), body.end());
    return *this;
}

BinaryReply& BinaryReply::Raw(const Bytes& bytes) {
    m_Data.insert(m_Data.end(), bytes.begin(), bytes.end());
    return *this;
}

BinaryReply& BinaryReply::Length(uint16_t length) {
    m_nLength = length;
    return *this;
}

Bytes BinaryReply::Build() const {
    const std::string header = "@BDC ST2\r\n";
    Bytes reply(header.begin(), header.end());
    // Any value from 0 up is an override, so -1 can mean unset and Length(0) still works.
    const std::size_t length = m_nLength >= 0 ? static_cast<std::size_t>(m_nLength) : m_Data.size();
    reply.push_back(static_cast<uint8_t>(length & 0xFF));
    reply.push_back(static_cast<uint8_t>(length >> 8));
    reply.insert(reply.end(), m_Data.begin(), m_Data.end());
    return reply;
}
