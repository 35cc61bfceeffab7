#!/usr/bin/env python3
"""Makes the tray-icon pictures of the preferences and entry-icon dialogs (bitmaps 500-503).

Each picture, 105 x 80, is a corner of a desktop with its taskbar: 501-503 show the printer's
tray icon in one of three styles (enlarged above the taskbar), 500 shows the taskbar without it.
Writes en/prefs/*.bmp; the files are committed, this script documents how they were made.
"""
from pathlib import Path

from make_media import bmp

OUT = Path(__file__).resolve().parent.parent / "en" / "prefs"
W, H = 105, 80
DESK, BAR, CLOCK = (58, 110, 165), (32, 36, 48), (200, 205, 215)


def small_printer(x, y, body, light):
    """A printer icon in a 16 x 16 cell: paper, body, tray, status light."""
    if 4 <= x < 12 and 1 <= y < 6:
        return (255, 255, 255)
    if 1 <= x < 15 and 5 <= y < 12:
        return light if (11 <= x < 13 and 7 <= y < 9) else body
    if 3 <= x < 13 and 12 <= y < 14:
        return (70, 70, 80)
    return None


def picture(style):
    """style: None (no icon) or (body colour, light colour)."""

    def pixel(x, y):
        if y >= 64:
            if 78 <= x < 101 and 68 <= y < 76:
                return CLOCK if (y in (71, 72) and x % 3 != 0) else BAR
            if style and 58 <= x < 74:
                p = small_printer(x - 58, y - 64, *style)
                if p:
                    return p
            return BAR
        if style:
            # the same icon, three times larger, over the desktop, with a pointer to the bar
            if 42 <= x < 90 and 6 <= y < 54:
                p = small_printer((x - 42) // 3, (y - 6) // 3, *style)
                if p:
                    return p
            if 64 <= x < 68 and 54 <= y < 62:
                return (255, 255, 255)
        else:
            # a faint outline where the icon would be
            if 58 <= x < 74 and y == 62 and x % 2 == 0:
                return (150, 170, 200)
        return DESK

    return pixel


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    styles = {
        500: None,
        501: ((205, 210, 220), (40, 200, 60)),
        502: ((60, 160, 90), (255, 220, 60)),
        503: ((230, 140, 40), (255, 255, 255)),
    }
    for number, style in styles.items():
        bmp(OUT / f"tray_{number}.bmp", W, H, picture(style))


if __name__ == "__main__":
    main()
