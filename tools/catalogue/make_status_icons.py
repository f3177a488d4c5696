#!/usr/bin/env python3
"""Draws the small status-bar field icons (clipboard, reload watch, recovery states) into Src/mainwindow/resources,
each in a variant for dark themes (light strokes) and one for light themes (name ending in "Lt", dark strokes).

Usage: make_status_icons.py [output folder]."""
import os
import sys

from make_icons import ROOT, box, disc, frame, line, minus, render, ring, union, write_png

SIZE = 13
LIGHT = (224, 224, 224, 255)
DARK = (48, 48, 48, 255)


def clipboard(colour):
    return [(frame(3, 3, 17, 19, 1.6), colour), (box(7, 1, 13, 5, 1.0), colour)]


def reload_watch(colour):
    arc = minus(ring(10, 11, 7, 1.8), box(10, 2, 20, 9))
    return [(arc, colour), (line(13, 4, 17, 4), colour), (line(17, 4, 17, 8), colour)]


def clock(colour):
    return [(ring(10, 10, 8, 1.6), colour), (union(line(10, 5, 10, 10), line(10, 10, 14, 10)), colour)]


def check(colour):
    return [(ring(10, 10, 8, 1.6), colour), (union(line(6, 10, 9, 13), line(9, 13, 14, 6)), colour)]


def cross(colour):
    return [(disc(10, 10, 9), colour), (union(line(6, 6, 14, 14), line(14, 6, 6, 14)), (255, 255, 255, 255))]


ICONS = {
    "Clipboard.png": clipboard(LIGHT),
    "ClipboardLt.png": clipboard(DARK),
    "ManageReload.png": reload_watch(LIGHT),
    "ManageReloadLt.png": reload_watch(DARK),
    "RecoveryPend.png": clock((240, 200, 80, 255)),
    "RecoveryPendLt.png": clock((150, 100, 0, 255)),
    "Recovery.png": check((120, 210, 120, 255)),
    "RecoveryLt.png": check((30, 120, 30, 255)),
    "RecoveryError.png": cross((210, 50, 50, 255)),
}


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "Src", "mainwindow", "resources")
    for name, layers in ICONS.items():
        write_png(os.path.join(out, name), SIZE, render(SIZE, layers))


if __name__ == "__main__":
    main(sys.argv)
