#!/usr/bin/env python3
"""Makes the status window's icon (en/media/status_window.ico): a green badge with a printer."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_media import OUT, icon  # noqa: E402


def printer_mark(x, y):
    """A small printer: paper on top, a body with a slot, seen from the front."""
    paper = 11 <= x < 21 and 7 <= y < 12
    body = 7 <= x < 25 and 12 <= y < 21 and not (10 <= x < 22 and y == 18)
    tray = 10 <= x < 22 and 21 <= y < 24
    return paper or body or tray


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    icon(OUT / "status_window.ico", (30, 150, 80), printer_mark)
