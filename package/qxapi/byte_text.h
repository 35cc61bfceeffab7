// Small text and byte helpers of the scenario reader. Plain C++: also built natively for fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte strings (replies, commands) are held in std::string: any byte, length-counted.
using ByteString = std::string;

namespace simtext {

std::string_view Trim(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);
// 0-15 for a hex digit, -1 otherwise.
int HexDigit(char c);
// Words separated by blanks; a double-quoted run (with backslash escapes) stays in one word.
std::vector<std::string_view> SplitWords(std::string_view text);
// Decimal or 0x-hex, optional leading '-', within [min, max].
bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out);
// An even number of hex digits, nothing else.
bool ParseHexBytes(std::string_view text, ByteString& out);
// Words that are either "quoted text" (escapes \r \n \t \0 \\ \" \xHH) or hex bytes, joined.
bool ParseByteString(std::string_view text, ByteString& out, std::string& error);
// "69 69 02 ..." of at most maxBytes bytes, "..." appended when cut.
std::string HexDump(const void* data, size_t length, size_t maxBytes);

}  // namespace simtext
