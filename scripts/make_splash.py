#!/usr/bin/env python3
"""Draws the start-up splash image into Src/mainwindow/resources/Splash.png: a dark panel with the program's mark
and a grid of coloured byte cells, over a light footer where the program draws its version text. Plain Python, no
imaging library: each shape is rasterised over its own box with 3x3 supersampling and blended source-over."""
import math
import os
import struct
import sys
import zlib

W, H = 520, 330
SS = 3
RADIUS = 14
FOOTER = 280


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width] for v in p) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r
    return inside


def segment(x0, y0, x1, y1, half):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half
    return inside


class Canvas:
    def __init__(self):
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(W * H)]

    def blend(self, x, y, colour, coverage):
        a = colour[3] / 255.0 * coverage
        if a <= 0:
            return
        out = self.px[y * W + x]
        oa = out[3]
        na = a + oa * (1 - a)
        for i in range(3):
            out[i] = (colour[i] * a + out[i] * oa * (1 - a)) / na
        out[3] = na

    def shape(self, box, inside, colour_at):
        x0, y0, x1, y1 = (max(0, int(box[0])), max(0, int(box[1])), min(W, int(math.ceil(box[2]))),
                          min(H, int(math.ceil(box[3]))))
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for sy in range(SS) for sx in range(SS)
                           if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS))
                if hits:
                    self.blend(x, y, colour_at(x, y), hits / (SS * SS))

    def pixels(self):
        return [(round(p[0]), round(p[1]), round(p[2]), round(p[3] * 255)) for p in self.px]


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    c = Canvas()
    top, bottom = (58, 55, 55, 255), (30, 28, 28, 255)
    outline = rounded(0, 0, W, H, RADIUS)
    c.shape((0, 0, W, H), outline,
            lambda x, y: mix(top, bottom, min(1.0, y / FOOTER)) if y < FOOTER else (236, 235, 231, 255))
    c.shape((0, FOOTER - 3, W, FOOTER), lambda x, y: outline(x, y) and FOOTER - 3 <= y < FOOTER,
            lambda x, y: (232, 138, 36, 255))

    # The mark: a rounded orange tile with a white Z of three strokes.
    lx, ly, ls = 38, 76, 128
    light, deep = (246, 166, 58, 255), (206, 98, 22, 255)
    c.shape((lx, ly, lx + ls, ly + ls), rounded(lx, ly, lx + ls, ly + ls, 22),
            lambda x, y: mix(light, deep, ((x - lx) + (y - ly)) / (2 * ls)))
    white = (252, 250, 246, 255)
    m, half = 30, 8.5
    for a, b in (((lx + m, ly + m), (lx + ls - m, ly + m)), ((lx + ls - m, ly + m), (lx + m, ly + ls - m)),
                 ((lx + m, ly + ls - m), (lx + ls - m, ly + ls - m))):
        c.shape((min(a[0], b[0]) - half - 1, min(a[1], b[1]) - half - 1, max(a[0], b[0]) + half + 1,
                 max(a[1], b[1]) + half + 1), segment(a[0], a[1], b[0], b[1], half), lambda x, y: white)

    # Byte cells: a hex view in miniature, with one run marked as a template would colour it.
    gx, gy, cell, gap, cols, rows = 200, 68, 20, 5, 11, 6
    seed = 0x5A17
    for row in range(rows):
        for col in range(cols):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            shade = 0.25 + (seed >> 16) % 100 / 100.0 * 0.6
            marked = row == 2 and 3 <= col <= 7 or row == 3 and col <= 2
            base = (232, 138, 36, 255) if marked else (70, 150, 205, 255)
            colour = mix((40, 38, 38, 255), base, shade if not marked else 0.9)
            x, y = gx + col * (cell + gap), gy + row * (cell + gap)
            c.shape((x, y, x + cell, y + cell), rounded(x, y, x + cell, y + cell, 4), lambda px, py, k=colour: k)

    write_png(os.path.join(folder, "Splash.png"), W, H, c.pixels())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Src", "mainwindow", "resources"))
