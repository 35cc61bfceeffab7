// Commands and data block of the ink meter control ("KVInkMeterLIB"), for the views that drive
// it. A command is sent as WM_USER with wParam = command number and lParam = a pointer to an
// InkMeterBlock (or 0 where the command reads none); the result is always 0.
#pragma once

#include <cstdint>

// Window class names (narrow: the classes are registered with the system code page).
inline constexpr char kInkMeterClassName[] = "KVInkMeterLIB";
inline constexpr char kTrackBarClassName[] = "KVTrackBarLIB";
inline constexpr char kSectorGraphClassName[] = "VRORemainInkViewClass";

// Ink meter command numbers (wParam of WM_USER). The last command received also selects the
// drawing style. Numbers not listed change nothing but the style.
enum InkMeterCommand : int32_t {
    INKCMD_SINGLE_INIT = 0,     // kind word, module handle from block words 2 and 3
    INKCMD_SINGLE_LEVEL = 1,    // word 1 = block word 1
    INKCMD_SINGLE_FIVE = 2,     // word 1 = 5
    INKCMD_SINGLE_CLEAR = 3,    // word 1 = 0
    INKCMD_NOTHING = 4,         // draws nothing
    INKCMD_MULTI_INIT = 5,      // kind word, module handle (words 2, 3); values cleared
    INKCMD_MULTI_LEVELS = 6,    // 5 values (6 for kind 7) from the block
    INKCMD_MULTI_WARNING = 7,   // same copy in layout kind 2, otherwise those values = 5
    INKCMD_MULTI_CLEAR = 8,     // 5 values (6 for kind 7) cleared
    INKCMD_KIND_INIT = 9,       // kind word, module handle (words 2, 3); value at kind = 0
    INKCMD_KIND_LEVEL = 10,     // value at the kind word's position from the block
    INKCMD_KIND_WARNING = 11,   // the same, drawn with the warning mark and percentage
    INKCMD_KIND_CLEAR = 12,     // value at the kind word's position = 0
    INKCMD_BAR_INIT = 13,       // colour, position, scale, placement, click command
    INKCMD_BAR_LEVEL = 14,      // value at the meter's position from the block
    INKCMD_BAR_WARNING = 15,    // the same, warning parameter = block word 68
    INKCMD_BAR_CLEAR = 16,      // value at the meter's position = 0
    INKCMD_BAR_NOWARNING = 17,  // warning parameter = 0; draws nothing
    INKCMD_BAR_ERROR = 18,      // value from the block; error parameters (hatched bar)
    INKCMD_SINGLE_ERROR = 19,   // word 1 and error parameters from the block (hatched bar)
    INKCMD_MULTI_ERROR = 20,    // 5 values (6 for kind 7) and error parameters
    INKCMD_TANK_INIT = 21,      // as 13, tank drawing
    INKCMD_TANK_LEVEL = 22,     // value at the meter's position from the block
    INKCMD_TANK_WARNING = 23,   // the same, warning mark, warning parameter = block word 68
    INKCMD_TANK_ERROR = 24,     // value = 1, error mark; reads no block
    INKCMD_TANK_GREYED = 25,    // value and error parameters from the block; greyed tank
    INKCMD_BACKGROUND = 26,     // background colour = block word 0; opaque from now on
    INKCMD_EXTRA = 27,          // extra flag on (light grey black in style 18)
};

// Data block sent with the commands: 70 signed 32-bit words. Values are 0..100 (clamped by the
// meter); the module handle is the module the mark bitmaps are loaded from.
inline constexpr int kInkBlockWords = 70;
enum InkBlockWord : int {
    INKBLK_KIND = 0,         // colour index (tank and bar styles) or number of values
    INKBLK_VALUE_FIRST = 1,  // values 1..13
    INKBLK_VALUE_LAST = 13,
    INKBLK_MODULE_LOW = 64,  // module handle, low and high 32 bits
    INKBLK_MODULE_HIGH = 65,
    INKBLK_POSITION = 66,    // position of the meter's value among words 1..13
    INKBLK_FULL_SCALE = 67,  // 100
    INKBLK_PARAM1 = 68,      // placement flag (13, 21), warning (15, 23), error (18, 19, 20, 25)
    INKBLK_PARAM2 = 69,      // click command (13, 21), error (18, 19, 20, 25)
};

struct InkMeterBlock {
    int32_t words[kInkBlockWords];
};

// Ink colour indexes of the tank and bar styles (block word 0 of commands 13 and 21).
enum InkColourIndex : int32_t {
    INKCOLOR_NONE = 0,
    INKCOLOR_BLACK = 1,
    INKCOLOR_CYAN = 2,
    INKCOLOR_MAGENTA = 3,
    INKCOLOR_YELLOW = 4,
    INKCOLOR_LIGHT_CYAN = 5,
    INKCOLOR_LIGHT_MAGENTA = 6,
    INKCOLOR_DARK_YELLOW = 7,
    INKCOLOR_GREY = 8,
    INKCOLOR_RED = 9,
    INKCOLOR_BLUE = 10,
    INKCOLOR_LIGHT_GREY = 11,
    INKCOLOR_LIGHT_GREY2 = 12,
    INKCOLOR_ORANGE = 13,
};

// The click command of word 152 when the meter sends nothing.
inline constexpr int32_t kInkNoClickCommand = -1;
