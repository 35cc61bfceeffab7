#!/usr/bin/env python3
"""Draws the pictures of the trouble-shooting pages and of the double-sided printing dialog.

Writes en/trouble/*.bmp (160 x 120, the pages 11010-11012: load paper, close the cover, open
the cover and insert a cartridge, take off the rear cover and pull out jammed paper) and
en/dialogs/double_sides.bmp (418 x 102: take the printed sheets, turn them over, load them into
the rear feeder). Line drawings with ImageMagick; no text, so that every language can use them.
"""
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "en"

BODY = "#D8DBE0"
EDGE = "#4A5060"
DARK = "#8A909C"
PAPER = "white"
PRINTED = "#3C64B4"
ARROW = "#E07800"
OK = "#2E9E48"
INK = "#1E90D0"


def draw(path, width, height, commands):
    """Runs ImageMagick with a list of -draw primitives, each a (stroke, fill, width, text)."""
    args = ["convert", "-size", f"{width}x{height}", "xc:white"]
    for stroke, fill, line, text in commands:
        args += ["-stroke", stroke, "-fill", fill, "-strokewidth", str(line), "-draw", text]
    args += ["-type", "Palette", f"BMP3:{path}"]
    subprocess.run(args, check=True)


def printer(x, y, cover="closed", rear=True, feeder=True):
    """A printer seen from the side-front: body, output tray, rear feeder, top cover."""
    out = []
    if feeder:
        out.append((EDGE, DARK, 2, f"polygon {x+70},{y+8} {x+84},{y-22} {x+92},{y-20} {x+82},{y+8}"))
    out.append((EDGE, BODY, 2, f"roundrectangle {x},{y+8} {x+110},{y+56} 6,6"))
    if rear:
        out.append((EDGE, BODY, 2, f"rectangle {x+100},{y+14} {x+110},{y+50}"))
    if cover == "closed":
        out.append((EDGE, BODY, 2, f"rectangle {x+4},{y+2} {x+70},{y+10}"))
    else:
        out.append((EDGE, BODY, 2, f"polygon {x+4},{y+8} {x+10},{y-22} {x+20},{y-20} {x+14},{y+8}"))
        out.append((EDGE, "#F4F4F6", 1, f"rectangle {x+18},{y+9} {x+66},{y+20}"))
    out.append((EDGE, DARK, 2, f"rectangle {x+12},{y+44} {x+62},{y+50}"))
    out.append((EDGE, "#C8CCD2", 2, f"polygon {x+8},{y+50} {x+66},{y+50} {x+60},{y+58} {x-6},{y+58}"))
    out.append(("none", OK, 1, f"circle {x+92},{y+30} {x+95},{y+30}"))
    return out


def arrow(x1, y1, x2, y2, colour=ARROW):
    """A thick arrow from (x1, y1) to (x2, y2) with its head at the end."""
    import math
    angle = math.atan2(y2 - y1, x2 - x1)
    left = (x2 - 10 * math.cos(angle - 0.5), y2 - 10 * math.sin(angle - 0.5))
    right = (x2 - 10 * math.cos(angle + 0.5), y2 - 10 * math.sin(angle + 0.5))
    return [(colour, "none", 4, f"line {x1},{y1} {x2 - 6 * math.cos(angle):.0f},{y2 - 6 * math.sin(angle):.0f}"),
            (colour, colour, 1, f"polygon {x2},{y2} {left[0]:.0f},{left[1]:.0f} {right[0]:.0f},{right[1]:.0f}")]


def check(x, y):
    return [(OK, "none", 5, f"polyline {x},{y} {x+7},{y+8} {x+20},{y-8}")]


def sheet(x, y, w=26, h=34, printed=False):
    out = [(EDGE, PAPER, 1, f"rectangle {x},{y} {x+w},{y+h}")]
    if printed:
        for row in range(y + 5, y + h - 3, 5):
            out.append((PRINTED, "none", 2, f"line {x+4},{row} {x+w-4},{row}"))
    return out


def trouble_pictures():
    out = ROOT / "trouble"
    out.mkdir(exist_ok=True)
    base = (20, 50)
    # Page 11010: load paper into the rear feeder, close the cover.
    draw(out / "load_paper.bmp", 160, 120,
         printer(*base) + sheet(96, 2, 20, 26) + arrow(120, 8, 112, 30))
    draw(out / "load_paper_2.bmp", 160, 120,
         printer(*base) + [(EDGE, PAPER, 1, f"polygon 92,50 102,22 114,25 104,52")] + check(125, 20))
    draw(out / "cover_open.bmp", 160, 120, printer(*base, cover="open") + arrow(40, 14, 58, 36))
    draw(out / "cover_open_2.bmp", 160, 120, printer(*base) + check(120, 20))
    # Page 11011: open the cover, put the new cartridge in.
    draw(out / "ink_open.bmp", 160, 120, printer(*base) + arrow(50, 44, 40, 18))
    draw(out / "ink_open_2.bmp", 160, 120,
         printer(*base, cover="open") + [(EDGE, INK, 1, "rectangle 50,54 58,68"),
                                          (EDGE, "#E0C020", 1, "rectangle 60,54 68,68")])
    draw(out / "ink_insert.bmp", 160, 120,
         printer(*base, cover="open") + [(EDGE, INK, 2, "rectangle 58,14 72,36")] +
         arrow(65, 2, 65, 52, EDGE))
    # Page 11012: take the rear cover off, pull the jammed sheet out slowly.
    draw(out / "paper_rear.bmp", 160, 120, printer(*base) + arrow(140, 84, 152, 84))
    draw(out / "paper_rear_2.bmp", 160, 120,
         printer(*base, rear=False) + [(EDGE, BODY, 2, "rectangle 142,64 152,100")] +
         arrow(134, 76, 146, 58))
    draw(out / "paper_pull.bmp", 160, 120,
         printer(*base, rear=False) +
         [(EDGE, PAPER, 1, "polygon 112,70 150,58 156,80 118,92")] + arrow(138, 100, 156, 96))


def double_sides():
    out = ROOT / "dialogs"
    out.mkdir(exist_ok=True)
    cmds = []
    # Left: the printed stack in the output tray.
    cmds += printer(6, 40, feeder=True)
    cmds += sheet(10, 80, 40, 8, printed=True)
    cmds += arrow(120, 84, 134, 56)
    # Middle: the stack turned over, printed side down.
    cmds += sheet(140, 20, 46, 56, printed=True)
    cmds += [(EDGE, "#EEF0F4", 1, "rectangle 196,20 242,76")]
    cmds += [(ARROW, "none", 4, "arc 150,2 236,30 200,340")]
    cmds += arrow(222, 8, 236, 18)
    cmds += arrow(250, 48, 300, 20)
    # Right: the stack goes into the rear feeder, top edge first.
    cmds += printer(296, 40)
    cmds += [(EDGE, "#EEF0F4", 1, "polygon 368,46 380,14 392,17 380,48")]
    cmds += arrow(404, 2, 388, 26)
    draw(out / "double_sides.bmp", 418, 102, cmds)


def main():
    trouble_pictures()
    double_sides()


if __name__ == "__main__":
    main()
