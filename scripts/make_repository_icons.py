#!/usr/bin/env python3
"""Draws the repository dialog's images (row states, History file kinds, card and Status page pictures) into
Src/repository/resources. Plain Python, no imaging library; reuses the look icons' drawing helpers."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_look_icons import disc, rect, render, ring, segment, triangle, write_png  # noqa: E402

BLUE = (40, 110, 200, 255)
GREEN = (40, 160, 70, 255)
ORANGE = (235, 140, 20, 255)
PAPER = (250, 250, 250, 255)
EDGE = (110, 110, 110, 255)


def page(size, fold_colour):
    s = size / 16.0
    return [(rect(3 * s, 1 * s, 13 * s, 15 * s), EDGE), (rect(4 * s, 2 * s, 12 * s, 14 * s), PAPER),
            (rect(5 * s, 5 * s, 11 * s, 6 * s), fold_colour), (rect(5 * s, 8 * s, 11 * s, 9 * s), fold_colour),
            (rect(5 * s, 11 * s, 9 * s, 12 * s), fold_colour)]


def box(size, colour):
    s = size / 16.0
    return [(triangle((8 * s, 1 * s), (15 * s, 5 * s), (1 * s, 5 * s)), colour),
            (rect(2 * s, 5 * s, 14 * s, 14 * s), colour), (rect(4 * s, 7 * s, 12 * s, 12 * s), PAPER)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    images = {
        "empty_16.png": (16, []),
        "Repository_16.png": (16, box(16, BLUE)),
        "RepositoryUpdate_16.png": (16, box(16, BLUE) + [(disc(12, 12, 4), ORANGE),
                                                          (segment(12, 9.5, 12, 14.5, 0.9), PAPER)]),
        "template_16.png": (16, page(16, BLUE)),
        "script_16.png": (16, page(16, GREEN)),
        "script_20.png": (20, page(20, GREEN)),
        "Repository_64.png": (64, box(64, BLUE) + [(ring(32, 38, 8, 11), BLUE)]),
    }
    for name, (size, layers) in images.items():
        write_png(os.path.join(folder, name), size, size, render(size, size, layers))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Src", "repository",
                                                            "resources"))
