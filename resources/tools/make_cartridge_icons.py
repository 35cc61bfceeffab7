#!/usr/bin/env python3
"""Makes the ink icons of the cartridge information dialog (en/media/ink_*.ico).

Each is a 16 x 16 and a 32 x 32 ink drop in the ink's colour with a dark outline. The files
are committed; this script documents how they were made.
"""
import math
import struct
from pathlib import Path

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
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            if not inside(x, y, size):
                pixels += bytes((0, 0, 0, 0))
                continue
            edge = not all(inside(x + dx, y + dy, size) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            r, g, b = (60, 60, 60) if edge else colour
            # A small highlight keeps dark inks readable on dark backgrounds.
            if not edge and abs(x - size * 0.38) + abs(y - size * 0.62) < size * 0.08:
                r, g, b = (min(r + 110, 255), min(g + 110, 255), min(b + 110, 255))
            pixels += bytes((b, g, r, 255))
    mask_row = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_row * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + bytes(pixels) + mask


def icon(path, colour):
    images = [image(16, colour), image(32, colour)]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip((16, 32), images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    path.write_bytes(directory + b"".join(images))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, colour in INKS.items():
        icon(OUT / f"ink_{name}.ico", colour)


if __name__ == "__main__":
    main()
