#!/usr/bin/env python3
"""Makes the pictures and icons of the status window (template 102) of the English module.

Writes en/window/*. Printing animation frames 589-591 (111 x 88), the maker's wordmark 595
(120 x 42, drawn with ImageMagick), the window icon 621, the trouble-shooting icon 631, the tip
icon 632 and the pause overlay 640 (icons of 16, 32, 48 and 64 px).
"""
import math
import subprocess
from pathlib import Path

from make_media import bmp, icon

OUT = Path(__file__).resolve().parent.parent / "en" / "window"


def printing(frame):
    """A printer from the front with a sheet coming out further in each frame."""
    white, body, dark, green = (255, 255, 255), (200, 200, 205), (90, 90, 100), (40, 180, 60)
    out = 6 + 10 * frame

    def pixel(x, y):
        if 27 <= x < 84 and 6 <= y < 30:
            return (235, 235, 240) if (y - 6) % 5 else (190, 190, 200)
        if 12 <= x < 99 and 28 <= y < 62:
            if 84 <= x < 92 and 36 <= y < 41:
                return green
            return body if y > 30 else dark
        if 22 <= x < 89 and 62 <= y < 68:
            return dark
        if 30 <= x < 81 and 62 <= y < 62 + out:
            if 36 <= x < 75 and (y - 62) % 5 == 2 and y < 60 + out:
                return (60, 90, 180)
            return white
        return white

    return pixel


def main():
    OUT.mkdir(exist_ok=True)
    for frame in range(3):
        bmp(OUT / f"printing_{frame + 1}.bmp", 111, 88, printing(frame))
    subprocess.run(["convert", "-size", "120x42", "xc:white", "-font", "DejaVu-Sans-Bold",
                    "-pointsize", "24", "-fill", "#1A4F9C", "-gravity", "center", "-annotate",
                    "+0-2", "KORVA", "-fill", "#E08A00", "-draw", "rectangle 22,33 98,35",
                    "-type", "TrueColor", f"BMP3:{OUT / 'brand.bmp'}"], check=True)
    icon(OUT / "status_window.ico", (26, 79, 156),
         lambda x, y: (8 <= x < 24 and 12 <= y < 21) or (11 <= x < 21 and 7 <= y < 12))
    icon(OUT / "trouble.ico", (40, 120, 200),
         lambda x, y: (13 <= x < 19 and 6 <= y < 11) or (14 <= x < 18 and 13 <= y < 26))
    icon(OUT / "tip.ico", (235, 180, 30),
         lambda x, y: (math.hypot(x - 15.5, y - 13) < 7 and not (14 <= x < 18 and 9 <= y < 14))
         or (12 <= x < 20 and 21 <= y < 25))
    icon(OUT / "paused.ico", (80, 80, 90), lambda x, y: (10 <= x < 14 or 18 <= x < 22) and 8 <= y < 24)


if __name__ == "__main__":
    main()
