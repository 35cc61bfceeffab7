// SNMPv1 GetRequest that carries one printer command inside its object identifier, for
// printers behind a network print server. Plain C++: built natively for fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The maker's subtree 1.3.6.1.4.1.(enterprise).1.2.2.44.1.1.2.1; the command bytes follow it,
// one identifier component each.
inline constexpr uint8_t kSnmpOidHead[] = {0x2B, 0x06, 0x01, 0x04, 0x01};
inline constexpr uint8_t kSnmpOidTail[] = {0x01, 0x02, 0x02, 0x2C, 0x01, 0x01, 0x02, 0x01};
// Private enterprise numbers that encode in exactly two bytes.
inline constexpr unsigned kSnmpEnterpriseMin = 128;
inline constexpr unsigned kSnmpEnterpriseMax = 16383;

// The request: version 0, the community, request-id 1, the identifier, value NULL. Every length
// is in short form; empty when the request would not fit or the enterprise is out of range.
// A command byte of 0x80 or more is one component too, so it takes two identifier bytes.
std::vector<uint8_t> BuildSnmpGetRequest(std::string_view community, unsigned enterprise,
                                         const uint8_t* command, size_t length);
