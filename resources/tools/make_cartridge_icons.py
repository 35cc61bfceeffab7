#!/usr/bin/env python3
"""Makes the ink icons of the cartridge information dialog (en/media/ink_*.ico).

Each is an ink drop at 16, 32, 48 and 64 px in the ink's colour with a dark outline. The files
are committed; this script documents how they were made.
"""
import math
from pathlib import Path

from make_media import ICON_SIZES, icon_file, icon_image

OUT = Path(__file__).resolve().parent.parent / "en" / "media"

INKS = {
    "black": (30, 30, 30),
    "photo_black": (70, 70, 80),
    "cyan": (0, 170, 230),
    "magenta": (220, 0, 140),
    "light_cyan": (120, 215, 245),
    "light_magenta": (245, 140, 200),
    "yellow": (250, 220, 0),
    "grey": (130, 130, 130),
    "red": (215, 30, 30),
    "blue": (30, 60, 200),
    "orange": (245, 140, 20),
    "green": (20, 160, 60),
    "light_grey": (190, 190, 190),
}


def inside(x, y, size):
    """A drop: a circle in the lower part and a point at the top."""
    s = size / 32.0
    cx, cy, r = 15.5 * s, 20.0 * s, 10.0 * s
    if math.hypot(x - cx, y - cy) <= r:
        return True
    top = 2.0 * s
    if top <= y <= cy:
        half = r * (y - top) / (cy - top) * 0.92
        return abs(x - cx) <= half
    return False


def image(size, colour):
    def pixel(x, y):
        if not inside(x, y, size):
            return (0, 0, 0, 0)
        edge = not all(inside(x + dx, y + dy, size) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        r, g, b = (60, 60, 60) if edge else colour
        # A small highlight keeps dark inks readable on dark backgrounds.
        if not edge and abs(x - size * 0.38) + abs(y - size * 0.62) < size * 0.08:
            r, g, b = (min(r + 110, 255), min(g + 110, 255), min(b + 110, 255))
        return (r, g, b, 255)

    return icon_image(size, pixel)


def icon(path, colour):
    icon_file(path, [(size, image(size, colour)) for size in ICON_SIZES])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, colour in INKS.items():
        icon(OUT / f"ink_{name}.ico", colour)


if __name__ == "__main__":
    main()
