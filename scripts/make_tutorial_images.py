#!/usr/bin/env python3
"""Draws the tutorials' lesson pictures and the page buttons' arrows into Src/repository/resources. Plain Python,
no imaging library; reuses the look icons' drawing helpers. A picture with a dark-theme twin is drawn twice, the
twin's name carrying "Dark"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_look_icons import disc, rect, render, segment, triangle, write_png  # noqa: E402

BLUE = (40, 110, 200, 255)
GREEN = (40, 160, 70, 255)
GREY = (110, 110, 110, 255)
PAPER = (250, 250, 250, 255)


def arrow(size, right):
    s = size / 16.0
    tip, base = (13 * s, 2 * s) if right else (3 * s, 14 * s)
    return [(disc(8 * s, 8 * s, 7.5 * s), BLUE),
            (triangle((tip, 8 * s), (base, 3.5 * s), (base, 12.5 * s)), PAPER)]


def plus_box():
    return [(rect(0, 0, 9, 9), GREY), (rect(1, 1, 8, 8), PAPER), (rect(2, 4, 7, 5), (0, 0, 0, 255)),
            (rect(4, 2, 5, 7), (0, 0, 0, 255))]


def run_triangle(x, y, size, colour):
    return (triangle((x, y), (x + size * 0.85, y + size / 2), (x, y + size)), colour)


def button_strip(width, height, back, edge, ink, glyph):
    """A tool button as the editor's corner shows it: its face, a glyph, then a narrow drop-down arrow."""
    layers = [(rect(0, 0, width, height), edge), (rect(1, 1, width - 1, height - 1), back)]
    layers += glyph
    x = width - 9
    layers += [(rect(x - 2, 4, x - 1, height - 4), edge),
               (triangle((x + 1, height / 2 - 2), (x + 7, height / 2 - 2), (x + 4, height / 2 + 2)), ink)]
    return layers


def box_glyph(x, y, colour, paper):
    return [(triangle((x + 7, y), (x + 14, y + 4), (x, y + 4)), colour), (rect(x + 1, y + 4, x + 13, y + 13), colour),
            (rect(x + 3, y + 6, x + 11, y + 11), paper)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    light = ((246, 246, 246, 255), (170, 170, 170, 255), (60, 60, 64, 255))
    dark = ((52, 54, 58, 255), (96, 98, 104, 255), (220, 220, 224, 255))
    images = {
        "TutorialPrev.png": (16, 16, arrow(16, False)),
        "TutorialNext.png": (16, 16, arrow(16, True)),
        "TutPlus.png": (9, 9, plus_box()),
        # The expand sign of the platform whose tree views draw arrows, which AdjustText swaps in there.
        "TutPlusWin7.png": (9, 9, [(triangle((2, 1), (7, 4.5), (2, 8)), GREY)]),
        "ArrowRight.png": (10, 10, [(segment(2, 2, 7, 5, 1.0), GREY), (segment(7, 5, 2, 8, 1.0), GREY)]),
        "TutRun.png": (20, 20, [run_triangle(5, 3, 14, GREEN)]),
    }
    for suffix, (back, edge, ink) in (("", light), ("Dark", dark)):
        images["TutRunFile%s.png" % suffix] = (34, 20, button_strip(34, 20, back, edge, ink,
                                                                     [run_triangle(6, 4, 12, GREEN)]))
        images["TutRepositoryMenu%s.png" % suffix] = (34, 20, button_strip(34, 20, back, edge, ink,
                                                                             box_glyph(4, 3, BLUE, back)))
    for name, (width, height, layers) in images.items():
        write_png(os.path.join(folder, name), width, height, render(width, height, layers))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Src", "repository",
                                                            "resources"))
