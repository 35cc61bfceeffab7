#!/usr/bin/env python3
"""Makes the status pictures, animated icons and status sounds of the English resource module.

Writes en/media/*. The files are committed; this script documents
how they were made and remakes them when the drawings change.
"""
import math
import struct
import wave
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "en" / "media"


def bmp(path, width, height, pixel):
    """24-bit bottom-up bitmap; pixel(x, y) gives (r, g, b) with y counted from the top."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + bytes(data))


def printer(x, y, paper, light):
    """A printer seen from the front, 96 x 96: body, paper tray, status light."""
    white, grey, dark = (255, 255, 255), (200, 200, 205), (90, 90, 100)
    if 22 <= x < 74 and 8 <= y < 34 and paper:
        return white if (y - 8) % 6 else (180, 180, 180)
    if 10 <= x < 86 and 30 <= y < 70:
        if 70 <= x < 78 and 38 <= y < 44:
            return light
        return grey if y > 32 else dark
    if 18 <= x < 78 and 70 <= y < 78:
        return dark
    return white


def icon(path, colour, mark):
    """32 x 32 icon, 32-bit with an all-opaque mask: a round badge with a mark."""
    size = 32
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            d = math.hypot(x - 15.5, y - 15.5)
            if d > 15:
                pixels += bytes((0, 0, 0, 0))
            elif mark(x, y):
                pixels += bytes((255, 255, 255, 255))
            else:
                r, g, b = colour
                pixels += bytes((b, g, r, 255))
    mask = b"\0" * (size * 4)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0,
                       0, 0)
    image = info + bytes(pixels) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32,
                                                           len(image), 22)
    path.write_bytes(directory + image)


def tone(path, notes):
    """16-bit mono 22,050 Hz; notes are (frequency, seconds)."""
    rate = 22050
    frames = bytearray()
    for frequency, seconds in notes:
        count = int(rate * seconds)
        for i in range(count):
            fade = min(1.0, i / 200, (count - i) / 200)
            value = 0 if frequency == 0 else int(9000 * fade * math.sin(2 * math.pi * frequency * i / rate))
            frames += struct.pack("<h", value)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    OUT.mkdir(exist_ok=True)
    green, amber, red = (40, 180, 60), (240, 170, 20), (220, 40, 40)
    bmp(OUT / "status_ready.bmp", 96, 96, lambda x, y: printer(x, y, True, green))      # 511
    bmp(OUT / "status_attention.bmp", 96, 96, lambda x, y: printer(x, y, False, red))   # 512
    bmp(OUT / "status_ink.bmp", 96, 96, lambda x, y: printer(x, y, True, amber))        # 510
    icon(OUT / "paper.ico", (40, 110, 200), lambda x, y: 10 <= x < 22 and 7 <= y < 25)
    icon(OUT / "warning.ico", (230, 150, 20), lambda x, y: 14 <= x < 18 and (6 <= y < 19 or 22 <= y < 26))
    sounds = {
        "error.wav": [(660, 0.15), (0, 0.05), (440, 0.3)],
        "paper.wav": [(523, 0.15), (0, 0.05), (523, 0.15)],
        "ink_low.wav": [(784, 0.12), (659, 0.2)],
        "ink_out.wav": [(784, 0.12), (523, 0.3)],
        "comm_error.wav": [(330, 0.4)],
        "attention.wav": [(587, 0.15), (0, 0.05), (587, 0.15), (0, 0.05), (587, 0.15)],
        "notice.wav": [(880, 0.1)],
    }
    for name, notes in sounds.items():
        tone(OUT / name, notes)


if __name__ == "__main__":
    main()
