#!/usr/bin/env python3
"""Makes the ink meter's mark bitmaps (15000-15015) and the gauge's icons (15110, 15111).

Marks come in four sizes (32, 24, 16 and 12 pixels), each a 24-bit picture that is black
around the mark and a 1-bit mask that is white around it and black on it. Writes
en/media/mark_*.bmp and en/media/gauge_*.ico; the files are committed, this script documents
how they were made.
"""
import math
import struct

from make_media import OUT, icon

SIZES = (32, 24, 16, 12)
AMBER, RED, WHITE, BLACK = (250, 190, 20), (215, 35, 35), (255, 255, 255), (0, 0, 0)
SAMPLES = 4


def coverage(inside, x, y):
    """Share of the pixel (x, y) that inside(u, v) covers, u and v in 0..1 of the mark."""
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            hits += inside((x + (i + 0.5) / SAMPLES), (y + (j + 0.5) / SAMPLES))
    return hits / (SAMPLES * SAMPLES)


def warning_shape(size):
    """A rounded amber triangle with a black exclamation mark."""
    def body(u, v):
        u, v = u / size, v / size
        return 0.92 >= v >= 0.06 and abs(u - 0.5) <= (v - 0.06) * 0.56 + 0.02

    def glyph(u, v):
        u, v = u / size, v / size
        stem = abs(u - 0.5) <= 0.065 and 0.34 <= v <= 0.66
        dot = math.hypot(u - 0.5, v - 0.79) <= 0.075
        return stem or dot

    return body, glyph, AMBER, BLACK


def error_shape(size):
    """A red disc with a white cross."""
    def body(u, v):
        return math.hypot(u / size - 0.5, v / size - 0.5) <= 0.47

    def glyph(u, v):
        u, v = u / size - 0.5, v / size - 0.5
        if max(abs(u), abs(v)) > 0.25:
            return False
        return abs(u - v) <= 0.09 or abs(u + v) <= 0.09

    return body, glyph, RED, WHITE


def write_bmp24(path, size, pixel):
    row = (size * 3 + 3) & ~3
    data = bytearray()
    for y in range(size - 1, -1, -1):
        line = bytearray()
        for x in range(size):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + bytes(data))


def write_bmp1(path, size, white):
    """1-bit bitmap, palette black (0) and white (1)."""
    row = ((size + 31) // 32) * 4
    data = bytearray()
    for y in range(size - 1, -1, -1):
        line = bytearray(row)
        for x in range(size):
            if white(x, y):
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    path.write_bytes(header + info + palette + bytes(data))


def mark(name, shape, size):
    body, glyph, colour, ink = shape(size)

    def pixel(x, y):
        if coverage(body, x, y) < 0.5:
            return BLACK  # around the mark: black, so that the mask's hole shows through
        g = coverage(glyph, x, y)
        return tuple(round(c * (1 - g) + k * g) for c, k in zip(colour, ink))

    write_bmp24(OUT / f"mark_{name}_{size}.bmp", size, pixel)
    write_bmp1(OUT / f"mark_{name}_{size}_mask.bmp", size, lambda x, y: coverage(body, x, y) < 0.5)


def main():
    OUT.mkdir(exist_ok=True)
    for size in SIZES:
        mark("warning", warning_shape, size)
        mark("error", error_shape, size)
    icon(OUT / "gauge_low.ico", (230, 150, 20),
         lambda x, y: 14 <= x < 18 and (6 <= y < 19 or 22 <= y < 26))
    icon(OUT / "gauge_out.ico", (215, 35, 35),
         lambda x, y: 8 <= x < 24 and 8 <= y < 24 and (abs(x - y) <= 1 or abs(x + y - 31) <= 1))


if __name__ == "__main__":
    main()
