/*
 * Holds the table that links colour bytes, colour code bits and name strings, and finds the bit of
 * a byte by a linear search.
 */
#include "status/ink_color_codes.h"

#include "ids_queries.h"

// Bytes 0 to 12 give their own bit; 13 and 14 came later and took bits that were still free.
const InkColorCodeRow kInkColorCodes[] = {
    {0, 1u << 0, IDS_COLOR_BLACK},       {1, 1u << 1, IDS_COLOR_CYAN},
    {2, 1u << 2, IDS_COLOR_MAGENTA},     {3, 1u << 3, IDS_COLOR_YELLOW},
    {4, 1u << 4, IDS_COLOR_LIGHT_CYAN},  {5, 1u << 5, IDS_COLOR_LIGHT_MAGENTA},
    {6, 1u << 6, IDS_COLOR_DARK_YELLOW}, {7, 1u << 7, IDS_COLOR_PHOTO_BLACK},
    {8, 1u << 8, IDS_COLOR_LIGHT_BLACK}, {9, 1u << 9, IDS_COLOR_MATTE_BLACK},
    {10, 1u << 10, IDS_COLOR_RED},       {11, 1u << 11, IDS_COLOR_BLUE},
    {12, 1u << 12, IDS_COLOR_GRAY},      {13, 0x80000000u, IDS_COLOR_LIGHT_LIGHT_BLACK},
    {14, 0x2000u, IDS_COLOR_CLEAR},      {99, 0, IDS_COLOR_OTHER},
};
// Counted here because the header declares the array without its size, so sizeof would not work
// elsewhere.
const int nColorCodeRows = static_cast<int>(sizeof(kInkColorCodes) / sizeof(kInkColorCodes[0]));

// Byte 13 gives 0x80000000. Byte 99 has a row but no bit, so its result of 0 looks the same as
// that of an unlisted byte.
uint32_t ColorCodeBit(uint8_t colorByte) {
    for (int i = 0; i < nColorCodeRows; ++i) {
        if (kInkColorCodes[i].byColor == colorByte) return kInkColorCodes[i].dwBit;
    }
    return 0;
}
