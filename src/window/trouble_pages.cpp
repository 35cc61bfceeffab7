/*
 * Decodes a page resource from raw bytes, checking each read against the size so that a short
 * resource yields fewer pages.
 */
#include "window/trouble_pages.h"

namespace {
uint16_t Word(const uint8_t* data, size_t index) {
    return static_cast<uint16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}
}  // namespace

bool ParseTroublePages(const uint8_t* data, size_t size, TroublePages* out) {
    if (out == nullptr) return false;
    *out = TroublePages();
    if (data == nullptr) return false;
    const size_t words = size / 2;
    if (words < 1) return false;
    const size_t count = Word(data, 0);
    const size_t complete = (words - 1) / 4;
    // With a count of 5 in 36 bytes there are 18 words, room for 17 / 4 = 4 records, so 4 pages
    // are kept; the title would start at word 21 and stays empty.
    const size_t pages = count < complete ? count : complete;
    for (size_t p = 0; p < pages; ++p) {
        const size_t at = 1 + 4 * p;
        out->pages.push_back(
            {Word(data, at), Word(data, at + 1), Word(data, at + 2), Word(data, at + 3)});
    }
    // The title follows the records the count announces.
    for (size_t at = 1 + 4 * count; at < words; ++at) {
        const char16_t c = static_cast<char16_t>(Word(data, at));
        if (c == 0) break;
        out->title.push_back(c);
    }
    return !out->pages.empty();
}
