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


ICON_SIZES = (16, 32, 48, 64)


def icon_image(size, pixel):
    """One 32-bit icon frame with an all-opaque AND mask; pixel(x, y) gives (r, g, b, a)."""
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            pixels += bytes((b, g, r, a))
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0,
                       0, 0)
    return info + bytes(pixels) + mask


def icon_file(path, frames):
    """An .ico of (size, image) frames, smallest first."""
    offset = 6 + 16 * len(frames)
    directory = struct.pack("<HHH", 0, 1, len(frames))
    for size, image in frames:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    path.write_bytes(directory + b"".join(image for _, image in frames))


def badge(size, colour, mark):
    """The badge drawn on the 32 x 32 grid the marks are made for, at size x size.

    The 32 and 16 px frames sample each pixel once (the 32 px one at the grid's own points), so
    that small icons stay crisp; 48 and 64 px average 4 x 4 samples a pixel, so that their edges
    stay smooth where a stretched 32 px frame would look blocky.
    """
    samples = 1 if size <= 32 else 4
    step = 32.0 / size / samples

    def pixel(x, y):
        inside, red, green, blue = 0, 0, 0, 0
        for j in range(samples):
            for i in range(samples):
                # Grid coordinates where the 32 px frame's pixel (x, y) is sampled at (x, y).
                u = (x * samples + i + 0.5) * step - 0.5
                v = (y * samples + j + 0.5) * step - 0.5
                if math.hypot(u - 15.5, v - 15.5) > 15:
                    continue
                r, g, b = (255, 255, 255) if mark(u, v) else colour
                inside, red, green, blue = inside + 1, red + r, green + g, blue + b
        if inside == 0:
            return (0, 0, 0, 0)
        return (round(red / inside), round(green / inside), round(blue / inside),
                round(255 * inside / samples ** 2))

    return pixel


def icon(path, colour, mark):
    """16, 32, 48 and 64 px icon, 32-bit with alpha: a round badge with a white mark.

    mark(x, y) is drawn on a 32 x 32 grid (x, y from 0 to 31, maybe between grid points).
    """
    icon_file(path, [(size, icon_image(size, badge(size, colour, mark))) for size in ICON_SIZES])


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
