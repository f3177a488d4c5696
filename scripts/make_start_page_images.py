#!/usr/bin/env python3
"""Draws the start page's header pictures, the new-version notice's sidebar and bullet into Src/repository/resources
and the about box's maker logo into Src/mainwindow/resources. Plain Python, no imaging library: one sample per
pixel for the large pictures, the look icons' supersampled shapes for the bullet."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_look_icons import render, triangle, write_png  # noqa: E402


def swoosh(width, height):
    pixels = []
    for y in range(height):
        for x in range(width):
            t = x / width
            centre = height * (0.75 - 0.45 * math.sin(t * math.pi * 0.9))
            d = abs(y - centre)
            a = max(0.0, 1.0 - d / (4 + 10 * t))
            pixels.append((255, 255, 255, round(a * 150)))
    return pixels


def logo(width, height, colour, scale=1):
    pixels = []
    for y in range(height):
        for x in range(width):
            # Three slanted bars and a ring: the program's mark, drawn without letters.
            inside = False
            for i in range(3):
                x0 = (8 + i * 16) * scale + (height - y) * 0.35
                inside |= x0 <= x < x0 + 9 * scale and 8 * scale <= y < height - 8 * scale
            cx, cy = width - height / 2 - 4 * scale, height / 2
            r = math.hypot(x - cx, y - cy)
            inside |= height / 2 - 14 * scale <= r <= height / 2 - 7 * scale
            pixels.append(colour + (255,) if inside else (0, 0, 0, 0))
    return pixels


def sidebar(width, height):
    pixels = []
    for y in range(height):
        for x in range(width):
            t = y / height
            pixels.append((254, round(173 + 60 * t), round(40 * t), 255))
    return pixels


def main(repository, mainwindow):
    os.makedirs(repository, exist_ok=True)
    write_png(os.path.join(repository, "SwooshSmall.png"), 360, 60, swoosh(360, 60))
    write_png(os.path.join(repository, "ZyqLogo2.png"), 120, 60, logo(120, 60, (255, 255, 255)))
    write_png(os.path.join(repository, "Sidebar.png"), 90, 296, sidebar(90, 296))
    write_png(os.path.join(repository, "ArrowBullet.png"), 10, 10,
              render(10, 10, [(triangle((2, 1), (9, 5), (2, 9)), (230, 120, 0, 255))]))
    # The main window's images come with their twins at twice the size.
    write_png(os.path.join(mainwindow, "Glimtrax.png"), 90, 30, logo(90, 30, (60, 60, 60)))
    write_png(os.path.join(mainwindow, "Glimtrax@2x.png"), 180, 60, logo(180, 60, (60, 60, 60), 2))


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Src")
    main(os.path.join(here, "repository", "resources"), os.path.join(here, "mainwindow", "resources"))
