// Assembles status replies from fields, so that scenarios need not spell out header, lengths
// and tags byte by byte. Plain C++.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"

class StatusReplyBuilder {
  public:
    // "@BDC ST\r\n", 2 length bytes, "ST:..;" fields in the order given, form feed.
    static bool BuildAscii(const std::vector<std::string_view>& items, ByteString& out,
                           std::string& error);
    // "@BDC ST2\r\n", 2 length bytes, [tag][n][n bytes] records in the order given.
    static bool BuildBinary(const std::vector<std::string_view>& items, ByteString& out,
                            std::string& error);
};
