#!/usr/bin/env python3
"""Draws the welcome wizard's pictures into Src/repository/resources: an editor in each of the four sky themes
("WelcomeText1.png" to "WelcomeText4.png"), the hex editor with a template's colours spreading over its bytes (the
four steps "WelcomeHex1.png" to "WelcomeHex4.png"), the two tab places ("WelcomeTabs1.png" in the title bar,
"WelcomeTabs2.png" above the editor) and the navigation arrows "TutorialPrev.png" and "TutorialNext.png". Plain
Python, no imaging library: one sample per pixel for the pictures, the look icons' supersampled shapes for the
arrows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_look_icons import render, triangle, write_png  # noqa: E402

W, H = 320, 220

# Window, editor, gutter, text and three syntax colours of each sky theme.
THEMES = [
    ((58, 36, 48), (40, 28, 38), (70, 48, 60), (214, 200, 204), [(255, 150, 80), (120, 200, 255), (240, 210, 110)]),
    ((22, 28, 52), (14, 18, 36), (30, 38, 66), (200, 210, 230), [(120, 170, 255), (160, 230, 160), (230, 160, 230)]),
    ((236, 240, 246), (255, 255, 255), (228, 232, 240), (40, 40, 40), [(0, 80, 200), (160, 30, 30), (0, 130, 60)]),
    ((250, 236, 220), (255, 250, 242), (244, 226, 206), (60, 44, 30), [(200, 90, 0), (40, 110, 170), (120, 60, 150)]),
]

# The code the editor shows, as (indent, [(length, colour index or -1 for plain text)]) per line.
CODE = [
    (0, [(7, 0), (9, -1)]), (0, [(1, -1)]), (2, [(4, 0), (6, -1), (3, 2)]), (2, [(5, 0), (8, -1)]),
    (4, [(3, 1), (12, -1)]), (4, [(6, -1), (4, 2), (2, -1)]), (2, [(1, -1)]), (0, []), (0, [(8, 0), (6, -1)]),
    (2, [(10, -1), (5, 1)]), (2, [(4, 0), (7, -1)]), (0, [(1, -1)]), (0, []), (2, [(9, 2), (4, -1)]),
]


def canvas(colour):
    return [list(colour) + [255] for _ in range(W * H)]


def fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            pixels[y * W + x][:3] = colour


def text_picture(theme):
    window, editor, gutter, text, syntax = theme
    pixels = canvas(window)
    fill(pixels, 0, 0, W, 18, gutter)
    for i in range(3):
        fill(pixels, 8 + i * 60, 4, 60 + i * 60, 18, editor if i == 0 else window)
    fill(pixels, 0, 18, W, H, editor)
    fill(pixels, 0, 18, 28, H, gutter)
    for row, (indent, parts) in enumerate(CODE):
        y = 26 + row * 13
        fill(pixels, 8, y + 2, 20, y + 6, text)
        x = 36 + indent * 6
        for length, colour in parts:
            fill(pixels, x, y, x + length * 6 - 2, y + 8, text if colour < 0 else syntax[colour])
            x += length * 6 + 4
    return [tuple(p) for p in pixels]


def hex_picture(step):
    window, editor, gutter, text, syntax = THEMES[0]
    pixels = canvas(window)
    fill(pixels, 0, 0, W, H, editor)
    fill(pixels, 0, 0, 44, H, gutter)
    # A template colours more of the bytes at each step: the header, then its fields, then the records.
    marks = [(255, 150, 80), (120, 200, 255), (240, 210, 110), (160, 230, 160)]
    for row in range(16):
        y = 8 + row * 13
        fill(pixels, 8, y + 2, 36, y + 8, text)
        for col in range(16):
            x = 52 + col * 16 + (col >= 8) * 6
            cell = row * 16 + col
            band = 0 if cell < 16 else 1 if cell < 48 else 2 if cell < 112 else 3
            if band < step:
                fill(pixels, x - 2, y - 2, x + 14, y + 11, tuple(c // 3 for c in marks[band]))
            fill(pixels, x, y + 1, x + 5, y + 8, text)
            fill(pixels, x + 6, y + 1, x + 11, y + 8, text)
    return [tuple(p) for p in pixels]


def tabs_picture(in_title):
    window, editor, gutter, text, syntax = THEMES[0]
    title = (90, 56, 70)
    pixels = canvas(window)
    fill(pixels, 0, 0, W, 22, title)
    # The window's buttons at the right of the title bar.
    for i in range(3):
        fill(pixels, W - 18 - i * 18, 7, W - 8 - i * 18, 15, text)
    top = 22 if in_title else 44
    if not in_title:
        fill(pixels, 0, 22, W, 44, gutter)
    # Three tabs, the first current.
    for i in range(3):
        y0 = 4 if in_title else 26
        fill(pixels, 40 + i * 70, y0, 104 + i * 70, top, editor if i == 0 else window)
        fill(pixels, 50 + i * 70, y0 + 7, 90 + i * 70, y0 + 12, text)
    fill(pixels, 0, top, W, H, editor)
    for row in range((H - top - 10) // 13):
        y = top + 8 + row * 13
        fill(pixels, 12, y, 12 + (40 + (row * 37) % 180), y + 7, syntax[row % 3] if row % 4 == 0 else text)
    return [tuple(p) for p in pixels]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for i, theme in enumerate(THEMES):
        write_png(os.path.join(folder, "WelcomeText%d.png" % (i + 1)), W, H, text_picture(theme))
    for step in range(1, 5):
        write_png(os.path.join(folder, "WelcomeHex%d.png" % step), W, H, hex_picture(step))
    write_png(os.path.join(folder, "WelcomeTabs1.png"), W, H, tabs_picture(True))
    write_png(os.path.join(folder, "WelcomeTabs2.png"), W, H, tabs_picture(False))
    arrow = (70, 120, 200, 255)
    write_png(os.path.join(folder, "TutorialNext.png"), 16, 16,
              render(16, 16, [(triangle((4, 2), (13, 8), (4, 14)), arrow)]))
    write_png(os.path.join(folder, "TutorialPrev.png"), 16, 16,
              render(16, 16, [(triangle((12, 2), (3, 8), (12, 14)), arrow)]))


if __name__ == "__main__":
    main(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Src", "repository", "resources"))
