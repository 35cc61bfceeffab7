// Builds status replies the way a printer sends them, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// "@BDC ST" CR LF, two length bytes, the fields, then the end byte (0x0C) unless endByte is 0.
Bytes AsciiReply(const std::string& fields, int endByte = 0x0C);

// "@BDC ST2" CR LF, the data length (little-endian), then tag records.
class BinaryReply {
  public:
    BinaryReply& Tag(uint8_t tag, const Bytes& body);
    // Bytes added to the data as they are (for records that lie about their size).
    BinaryReply& Raw(const Bytes& bytes);
    // Overrides the length field; by default it is the size of the data.
    BinaryReply& Length(uint16_t length);
    Bytes Build() const;

  private:
    Bytes m_Data;
    int m_nLength = -1;
};
