/*
 * Turns key=value words into the bytes of a status reply, in a text form and a binary form. Both
 * builders split each word, check its value and append to a body in the order given; only after
 * the last word do they put the header and two length bytes in front. A failed check sets the
 * error and returns false with the output untouched. The length is normally counted from the body.
 * A len item replaces the written number but not the data, so a reply can carry a length that does
 * not match.
 */
#include "status_reply_builder.h"

#include <cstdint>

using simtext::EqualsNoCase;
using simtext::ParseHexBytes;

namespace {

// The value points into the caller's text, so an Item must not outlive the word it was split from.
struct Item {
    std::string key;  // lower case
    std::string_view value;
};

// Splits at the first equals sign; a later one belongs to the value. An empty value passes here
// and is left to the check of its field.
bool SplitItem(std::string_view word, Item& item, std::string& error) {
    size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "field \"" + std::string(word) + "\" is not key=value";
        return false;
    }
    item.key = simtext::ToLower(word.substr(0, eq));
    item.value = word.substr(eq + 1);
    return true;
}

// The list is never empty: an empty value gives one empty part, and so does each gap in "01,,02"
// or after a trailing comma. The hex-pair checks then reject such parts.
std::vector<std::string_view> SplitList(std::string_view value, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = value.find(separator, start);
        parts.push_back(value.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool IsHexOfLength(std::string_view text, size_t digits) {
    ByteString ignored;
    return text.size() == digits && ParseHexBytes(text, ignored);
}

// Returns false in every case, so a caller can set the message and leave in one statement.
bool Fail(std::string& error, const Item& item, const char* expected) {
    error = "field " + item.key + "=" + std::string(item.value) + ": " + expected;
    return false;
}

// Stores the low byte first: 300 is 0x012C and becomes 2C 01. It overwrites bytes that are already
// there, so the output must reach at least to at + 1.
void PutLength(ByteString& out, size_t at, uint32_t length) {
    out[at] = static_cast<char>(length & 0xFF);
    out[at + 1] = static_cast<char>((length >> 8) & 0xFF);
}

bool ParseLength(const Item& item, int64_t& length, std::string& error) {
    if (!simtext::ParseInteger(item.value, 0, 0xFFFF, length))
        return Fail(error, item, "a length from 0 to 65535 expected");
    return true;
}

// Comma list of single hex-pair codes.
bool ParseCodes(const Item& item, ByteString& codes, std::string& error) {
    // Counts on ParseHexBytes appending, so that the codes gather in list order.
    for (std::string_view part : SplitList(item.value, ',')) {
        if (!IsHexOfLength(part, 2) || !ParseHexBytes(part, codes))
            return Fail(error, item, "comma-separated hex pairs expected");
    }
    return true;
}

}  // namespace

// The keys differ in how a list is written out: st=00,01 becomes ST:00;ST:01; with a field per
// code, iq=NA,03 becomes IQ:NA03; without a separator, and ink=1A2B,3C4D becomes INK:1A2B,3C4D;
// with commas. Digits and names are copied as typed, without changing their case.
bool StatusReplyBuilder::BuildAscii(const std::vector<std::string_view>& items, ByteString& out,
                                    std::string& error) {
    std::string body;
    ByteString end = "\x0C";
    // Stands for "no len item". ParseLength accepts nothing below 0, so len=0 stays distinct from
    // it.
    int64_t length = -1;
    for (std::string_view word : items) {
        Item item;
        if (!SplitItem(word, item, error)) return false;
        std::vector<std::string_view> parts = SplitList(item.value, ',');
        if (item.key == "st" || item.key == "er") {
            for (std::string_view part : parts) {
                if (!IsHexOfLength(part, 2)) return Fail(error, item, "hex pairs expected");
                body += item.key == "st" ? "ST:" : "ER:";
                body += std::string(part) + ";";
            }
        } else if (item.key == "rc" || item.key == "ca") {
            if (!IsHexOfLength(item.value, 2)) return Fail(error, item, "one hex pair expected");
            body += (item.key == "rc" ? "RC:" : "CA:") + std::string(item.value) + ";";
        } else if (item.key == "iq") {
            body += "IQ:";
            for (std::string_view part : parts) {
                bool named = EqualsNoCase(part, "NA") || EqualsNoCase(part, "RE") ||
                             EqualsNoCase(part, "WE") || EqualsNoCase(part, "CI");
                if (!named && !IsHexOfLength(part, 2))
                    return Fail(error, item, "hex pairs or NA, RE, WE, CI expected");
                body += part;
            }
            body += ";";
        } else if (item.key == "wr" || item.key == "ink") {
            size_t digits = item.key == "wr" ? 2 : 4;
            body += item.key == "wr" ? "WR:" : "INK:";
            for (size_t i = 0; i < parts.size(); ++i) {
                if (!IsHexOfLength(parts[i], digits))
                    return Fail(
                        error, item,
                        digits == 2 ? "hex pairs expected" : "4 hex digits per cartridge expected");
                body += (i ? "," : "") + std::string(parts[i]);
            }
            body += ";";
        } else if (item.key == "end") {
            // Removes the default form feed or an earlier end item, so the new bytes replace it
            // instead of following it.
            end.clear();
            if (!EqualsNoCase(item.value, "none") && !ParseHexBytes(item.value, end))
                return Fail(error, item, "hex bytes or none expected");
        } else if (item.key == "len") {
            if (!ParseLength(item, length, error)) return false;
        } else {
            error = "unknown ascii field \"" + item.key + "\" (st er iq wr rc ink ca end len)";
            return false;
        }
    }
    out = "@BDC ST\r\n";
    // Added as a counted string because a plain literal would stop at its first zero byte.
    out += std::string(2, '\0');
    out += body;
    out += end;
    // The header has 9 characters, so the length goes to positions 9 and 10. It counts the fields
    // and the ending but not the header: st=00 alone gives ST:00; and a form feed, 7 bytes, stored
    // as 07 00.
    PutLength(out, 9, length >= 0 ? static_cast<uint32_t>(length) : body.size() + end.size());
    return true;
}

namespace {

bool AddRecord(ByteString& data, uint8_t tag, const ByteString& content, std::string& error) {
    // The count in front of the content is a single byte, so a larger record could not state its
    // size.
    if (content.size() > 255) {
        error = "a binary record holds at most 255 bytes";
        return false;
    }
    data.push_back(static_cast<char>(tag));
    data.push_back(static_cast<char>(content.size()));
    data += content;
    return true;
}

// "code:colour:level[:extra]" entries, comma-separated; level may be n, r, w or i.
bool ParseInkEntries(const Item& item, ByteString& content, std::string& error) {
    // The first entry fixes the number of parts, which is written once, ahead of all entries:
    // ink=01:02:n gives the content 03 01 02 6E. With three parts each, 84 entries make 253 bytes,
    // while 85 make 256 and are refused by AddRecord.
    std::vector<std::string_view> entries = SplitList(item.value, ',');
    size_t entrySize = 0;
    ByteString packed;
    for (std::string_view entry : entries) {
        std::vector<std::string_view> parts = SplitList(entry, ':');
        if (parts.size() != 3 && parts.size() != 4)
            return Fail(error, item, "entries code:colour:level[:extra] expected");
        if (entrySize == 0) entrySize = parts.size();
        if (entrySize != parts.size())
            return Fail(error, item, "all entries need the same number of parts");
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string_view part = parts[i];
            // A level letter is stored as its own character and must be lower case. It cannot be
            // confused with a hex code, which needs two digits.
            if (i == 2 && part.size() == 1 &&
                std::string_view("nrwi").find(part[0]) != std::string_view::npos) {
                packed.push_back(part[0]);
            } else if (!IsHexOfLength(part, 2) || !ParseHexBytes(part, packed)) {
                return Fail(error, item, "hex pairs (level also n, r, w, i) expected");
            }
        }
    }
    content.push_back(static_cast<char>(entrySize));
    content += packed;
    return true;
}

}  // namespace

bool StatusReplyBuilder::BuildBinary(const std::vector<std::string_view>& items, ByteString& out,
                                     std::string& error) {
    ByteString data;
    int64_t length = -1;
    for (std::string_view word : items) {
        Item item;
        if (!SplitItem(word, item, error)) return false;
        ByteString content;
        uint8_t tag = 0;
        if (item.key == "st" || item.key == "er" || item.key == "wr") {
            tag = item.key == "st" ? 0x01 : item.key == "er" ? 0x02 : 0x04;
            if (!ParseCodes(item, content, error)) return false;
        } else if (item.key == "ca") {
            tag = 0x13;
            if (!IsHexOfLength(item.value, 2) || !ParseHexBytes(item.value, content))
                return Fail(error, item, "one hex pair expected");
        } else if (item.key == "rc" || item.key == "logo") {
            tag = item.key == "rc" ? 0x0E : 0x24;
            if (item.value.empty() || item.value.size() > 8 || !ParseHexBytes(item.value, content))
                return Fail(error, item, "1 to 4 hex bytes (big-endian) expected");
        } else if (item.key == "ink") {
            tag = 0x0F;
            if (!ParseInkEntries(item, content, error)) return false;
        } else if (item.key == "tag") {
            // Lets a scenario write a record with a tag of its choice: tag=24:0102 gives 24 02 01
            // 02. A missing colon fails the position test as well, so the substr calls after it
            // stay within the value.
            size_t colon = item.value.find(':');
            ByteString tagByte;
            if (colon != 2 || !ParseHexBytes(item.value.substr(0, 2), tagByte) ||
                !ParseHexBytes(item.value.substr(3), content))
                return Fail(error, item, "TT:hexbytes expected");
            tag = static_cast<uint8_t>(tagByte[0]);
        } else if (item.key == "len") {
            if (!ParseLength(item, length, error)) return false;
            // Skips AddRecord, since a length is not a record; without this an empty record with
            // tag 0 would be added.
            continue;
        } else {
            error = "unknown binary field \"" + item.key + "\" (st er wr ink ca rc logo tag len)";
            return false;
        }
        if (!AddRecord(data, tag, content, error)) return false;
    }
    if (data.size() > 0xFFFF) {
        error = "binary reply too long";
        return false;
    }
    out = "@BDC ST2\r\n";
    out += std::string(2, '\0');
    out += data;
    // This header is one character longer, so the length goes to positions 10 and 11. It counts
    // the records with their tags and size bytes: st=00 alone is 01 01 00, stored as 03 00.
    PutLength(out, 10, length >= 0 ? static_cast<uint32_t>(length) : data.size());
    return true;
}
