/*
 * Turns text into words, numbers and raw bytes, and formats bytes as hex for display.
 * ParseByteString is the main path: SplitWords cuts the text, then each word is decoded as quoted
 * text or hex pairs and the results are joined. Trim and SplitWords return views into the caller's
 * text, which must outlive them. The parsers report bad input by returning false.
 */
#include "byte_text.h"

#include <cctype>

namespace simtext {

namespace {
// Carriage return is not a blank here; Trim removes it separately, while SplitWords would keep it
// in a word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 0x7F can have.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        size_t start = i;
        bool quoted = false;
        // Blanks end a word only outside quotes, so a "b c" d gives three words, the middle one
        // with its quotes. An unclosed quote runs to the end of the text.
        while (i < text.size() && (quoted || !IsBlank(text[i]))) {
            // Inside quotes a backslash takes the next character with it, so an escaped quote does
            // not close the run.
            if (text[i] == '"')
                quoted = !quoted;
            else if (quoted && text[i] == '\\' && i + 1 < text.size())
                ++i;
            ++i;
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    // Something must follow the prefix; a bare "0x" is read as decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Sixteen hex digits just fill 64 bits and sixteen decimal digits stay below that, so the sum
    // in the loop cannot overflow.
    if (text.empty() || text.size() > 16) return false;
    uint64_t value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0 || digit >= base) return false;
        value = value * base + digit;
    }
    // Beyond this limit the conversion to a signed value would not keep the number. The check is
    // made before the sign is applied.
    if (value > static_cast<uint64_t>(INT64_MAX)) return false;
    int64_t signedValue = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    if (signedValue < min || signedValue > max) return false;
    // Written only on success, so a caller's default survives bad input.
    out = signedValue;
    return true;
}

// Bytes are appended to what out already holds, which lets ParseByteString join several words.
// "4142" adds the two bytes of "AB"; pairs before a bad one stay in out.
bool ParseHexBytes(std::string_view text, ByteString& out) {
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

namespace {

bool ParseQuoted(std::string_view word, ByteString& out, std::string& error) {
    // A lone quote is both first and last character, so the length has to be checked as well.
    if (word.size() < 2 || word.back() != '"') {
        error = "unterminated quoted text";
        return false;
    }
    word = word.substr(1, word.size() - 2);
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Reached when the closing quote was itself escaped: with both outer quotes removed, the
        // text ends in a bare backslash.
        if (++i >= word.size()) {
            error = "backslash at the end of quoted text";
            return false;
        }
        switch (word[i]) {
            case 'r':
                out.push_back('\r');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '0':
                out.push_back('\0');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '"':
                out.push_back('"');
                break;
            case 'x': {
                // Each digit is looked up only if it lies within the word, so a short escape such
                // as \x4 gives the error and no read past the end.
                int high = i + 1 < word.size() ? HexDigit(word[i + 1]) : -1;
                int low = i + 2 < word.size() ? HexDigit(word[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hex digits";
                    return false;
                }
                out.push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits; the loop's own increment then moves to the character after
                // them.
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + word[i];
                return false;
        }
    }
    return true;
}

}  // namespace

bool ParseByteString(std::string_view text, ByteString& out, std::string& error) {
    // Cleared once for the whole text, as the word decoders only append. After a failure out may
    // hold the bytes decoded so far.
    out.clear();
    std::vector<std::string_view> words = SplitWords(text);
    if (words.empty()) {
        error = "no bytes given";
        return false;
    }
    for (std::string_view word : words) {
        // Taking the first character is valid because SplitWords returns no empty words. Text such
        // as 41"x" starts as hex and is refused.
        if (word.front() == '"') {
            if (!ParseQuoted(word, out, error)) return false;
        } else if (!ParseHexBytes(word, out)) {
            error = "bad hex bytes \"" + std::string(word) + "\" (pairs of hex digits expected)";
            return false;
        }
    }
    return true;
}

std::string HexDump(const void* data, size_t length, size_t maxBytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string out;
    // Three bytes 01 02 03 with a limit of 2 give "01 02 ...".
    size_t shown = length < maxBytes ? length : maxBytes;
    for (size_t i = 0; i < shown; ++i) {
        if (i) out.push_back(' ');
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    if (shown < length) out += " ...";
    return out;
}

}  // namespace simtext
