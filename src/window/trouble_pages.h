// The trouble-shooting pages of one RCDATA resource: page count (16 bits), one record of four
// 16-bit words per page (text string, picture count, first picture, button flags), then the
// title as NUL-terminated UTF-16. Plain C++: the bytes come from a resource module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Button flags of a page.
constexpr uint16_t kTsPageOk = 0x1;        // OK shown as the default button, next hidden
constexpr uint16_t kTsPageNext = 0x2;      // next shown and enabled, OK hidden
constexpr uint16_t kTsPagePrevious = 0x4;  // previous enabled
constexpr uint16_t kTsPageClose = 0x8;     // close shown and enabled

struct TroublePage {
    uint16_t wTextId = 0;
    uint16_t wPictureCount = 0;
    uint16_t wFirstPicture = 0;
    uint16_t wFlags = 0;
};

struct TroublePages {
    std::u16string title;
    std::vector<TroublePage> pages;
};

// False when the resource holds no complete page. A count larger than the records present
// keeps the complete records; a title that is cut off keeps what is there.
bool ParseTroublePages(const uint8_t* data, size_t size, TroublePages* out);
