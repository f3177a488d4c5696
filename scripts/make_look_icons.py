#!/usr/bin/env python3
"""Draws the look widgets' small images (tab bar marks, tear shadows, group-box expand signs, file-bar buttons,
the go-to button, the find range padlocks)
into Src/look/resources, each also at twice its size as "name@2x.png". Plain Python, no imaging library: each pixel is a 4x4 supersample of shape tests."""
import math
import os
import struct
import sys
import zlib

SS = 4


def write_png(path, width, height, pixels):
    width, height = width * SCALE, height * SCALE
    if SCALE != 1:
        path = path[:-4] + "@%dx.png" % SCALE
    raw = b"".join(b"\0" + bytes(v for p in pixels[y * width:(y + 1) * width] for v in p) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# The scale write() renders at: 1, then 2 for the "name@2x.png" twin that QIcon picks on a 2x screen.
SCALE = 1


def render(width, height, layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b, a)), painted in order with source-over. The shapes are
    given in the image's own pixels; at SCALE 2 each of them is sampled on a grid twice as fine."""
    pixels = []
    for py in range(height * SCALE):
        for px in range(width * SCALE):
            out = [0.0, 0.0, 0.0, 0.0]
            for inside, colour in layers:
                hits = sum(1 for sy in range(SS) for sx in range(SS)
                           if inside((px + (sx + 0.5) / SS) / SCALE, (py + (sy + 0.5) / SS) / SCALE))
                if not hits:
                    continue
                a = colour[3] / 255.0 * hits / (SS * SS)
                oa = out[3]
                na = a + oa * (1 - a)
                for i in range(3):
                    out[i] = (colour[i] * a + out[i] * oa * (1 - a)) / na if na else 0
                out[3] = na
            pixels.append((round(out[0]), round(out[1]), round(out[2]), round(out[3] * 255)))
    return pixels


def triangle(a, b, c):
    def sign(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

    def inside(x, y):
        d1, d2, d3 = sign((x, y), a, b), sign((x, y), b, c), sign((x, y), c, a)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def segment(x0, y0, x1, y1, half):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half
    return inside


def main(folder):
    os.makedirs(folder, exist_ok=True)
    blue = (40, 110, 210, 255)
    # Insert marker: a downward arrow with a short stem.
    write_png(os.path.join(folder, "TabArrow.png"), 16, 16,
              render(16, 16, [(rect(6, 1, 10, 8), blue), (triangle((2, 7), (14, 7), (8, 14)), blue)]))
    # Read-only: a padlock.
    grey = (120, 120, 128, 255)
    body = (200, 140, 40, 255)
    write_png(os.path.join(folder, "readonly_12.png"), 12, 12,
              render(12, 12, [(lambda x, y: ring(6, 5, 2.2, 3.4)(x, y) and y < 6, grey),
                              (rect(2, 5.5, 10, 11.5), body), (rect(5.5, 7, 6.5, 10), (90, 60, 10, 255))]))
    # Keep file time: a clock face with two hands.
    write_png(os.path.join(folder, "keep_time_12.png"), 12, 12,
              render(12, 12, [(disc(6, 6, 5.5), (70, 130, 80, 255)), (disc(6, 6, 4.3), (250, 250, 245, 255)),
                              (segment(6, 6, 6, 2.8, 0.6), (30, 30, 30, 255)),
                              (segment(6, 6, 8.6, 7.4, 0.6), (30, 30, 30, 255))]))
    # Tear shadows: a soft dark band fading away from the cut edge, 10 x 28.
    w, h = 10, 28
    for name, from_left, top in (("TearLeftTop", True, True), ("TearRightTop", False, True),
                                 ("TearLeftBottom", True, False), ("TearRightBottom", False, False)):
        pixels = []
        for y in range(h * SCALE):
            for x in range(w * SCALE):
                d = (x if from_left else w * SCALE - 1 - x) / SCALE
                # A faint saw edge along the tear, pointing away from the base line.
                row = y // SCALE
                edge = 1 + ((row if top else h - 1 - row) % 6) // 2
                a = 0 if d >= w - edge else int(120 * (1 - d / w) ** 2)
                pixels.append((0, 0, 0, a))
        write_png(os.path.join(folder, name + ".png"), w, h, pixels)
    # Tool-bar extension: two chevrons pointing right, at 8, 16 and 32 pixels.
    # The glyphs' grey, the command images' own, reads on the light and the dark looks alike.
    dark = (138, 145, 153, 255)
    for size in (8, 16, 32):
        k = size / 16.0
        layers = []
        for x0 in (4, 9):
            layers.append((segment(x0 * k, 4 * k, (x0 + 3) * k, 8 * k, 0.9 * k), dark))
            layers.append((segment((x0 + 3) * k, 8 * k, x0 * k, 12 * k, 0.9 * k), dark))
        write_png(os.path.join(folder, "toolbar-ext-h-%d.png" % size), size, size, render(size, size, layers))
    # Refresh: an open ring with an arrow head, dark on light headers and light on dark ones.
    for name, colour in (("refresh_10", (60, 60, 64, 255)), ("refresh_dark_10", (220, 220, 224, 255))):
        arc = lambda x, y: ring(5, 5, 2.6, 3.9)(x, y) and not (x > 5 and y < 5)
        write_png(os.path.join(folder, name + ".png"), 10, 10,
                  render(10, 10, [(arc, colour), (triangle((5, 0), (5, 6), (9, 3)), colour)]))
    # Search and cancel marks for the search field.
    ink = dark
    write_png(os.path.join(folder, "Search.png"), 16, 16,
              render(16, 16, [(ring(6.5, 6.5, 3.6, 5.0), ink), (segment(10, 10, 14, 14, 1.1), ink)]))
    write_png(os.path.join(folder, "SearchCancel.png"), 16, 16,
              render(16, 16, [(disc(8, 8, 7), (150, 150, 156, 255)),
                              (segment(5, 5, 11, 11, 0.9), (255, 255, 255, 255)),
                              (segment(11, 5, 5, 11, 0.9), (255, 255, 255, 255))]))
    # Start-up label plate: rounded ends and a middle strip that tiles.
    plate = (245, 245, 240, 235)
    edge = (170, 170, 165, 255)
    h = 24

    def plate_end(cx):
        def inside(x, y):
            yy = min(max(y, 8), h - 8)
            return math.hypot(x - cx, y - yy) <= 8
        return inside
    left_inside = lambda x, y: x >= 8 or plate_end(8)(x, y)
    right_inside = lambda x, y: x <= 4 or plate_end(4)(x, y)
    for name, w, inside in (("LabelLeft", 11, left_inside), ("LabelRight", 12, right_inside)):
        write_png(os.path.join(folder, name + ".png"), w, h,
                  render(w, h, [(inside, edge), (lambda x, y, i=inside: i(x, y) and 1 <= y <= h - 1 and
                                                 (i(x - 1, y) or x >= w - 1) and (i(x + 1, y) or x <= 1), plate)]))
    write_png(os.path.join(folder, "LabelMid.png"), 4, h,
              render(4, h, [(rect(0, 0, 4, h), edge), (rect(0, 1, 4, h - 1), plate)]))
    # Group-box expand and collapse signs, 7 x 7: a plus and a minus of one-pixel bars.
    sign = dark
    write_png(os.path.join(folder, "Plus.png"), 7, 7,
              render(7, 7, [(rect(0, 3, 7, 4), sign), (rect(3, 0, 4, 7), sign)]))
    write_png(os.path.join(folder, "Minus.png"), 7, 7, render(7, 7, [(rect(0, 3, 7, 4), sign)]))
    # File bar: the run arrow (6 x 11, pointing right), hide and show chevrons (7 x 8) and a repository file.
    green = (40, 150, 60, 255)
    write_png(os.path.join(folder, "ArrowRun.png"), 6, 11,
              render(6, 11, [(triangle((0, 0.5), (0, 10.5), (6, 5.5)), green)]))
    for name, up in (("FileBarHide", True), ("FileBarShow", False)):
        layers = []
        for y0 in (1, 4.5):
            tip, base = (y0, y0 + 3) if up else (y0 + 3, y0)
            layers.append((segment(0.8, base, 3.5, tip, 0.7), dark))
            layers.append((segment(3.5, tip, 6.2, base, 0.7), dark))
        write_png(os.path.join(folder, name + ".png"), 7, 8, render(7, 8, layers))
    paper = (250, 250, 246, 255)
    fold = (200, 200, 195, 255)
    page = lambda x, y: 1 <= x < 10 and 0 <= y < 13 and not (x > 7 and y < x - 7)
    inner = lambda x, y: 2 <= x < 9 and 1 <= y < 12 and not (x > 6.5 and y < x - 6)
    write_png(os.path.join(folder, "RepFile.png"), 11, 13,
              render(11, 13, [(page, grey), (inner, paper), (triangle((7, 0), (7, 3), (10, 3)), fold),
                              (disc(8, 10, 2.4), blue)]))
    # The repository states of a document: the same page, its mark telling installed (blue), locally modified
    # (orange), update available (green), both (green and orange) or a merge conflict (red); "_20" for the
    # floating button.
    marks = {"": [blue], "Mod": [(235, 140, 20, 255)], "Update": [green], "UpdateMod": [green, (235, 140, 20, 255)],
             "Conflict": [(210, 40, 40, 255)]}
    for state, colours in marks.items():
        for suffix, size in (("", None), ("_20", 20)):
            if state == "" and suffix == "":
                continue
            w, h = (11, 13) if size is None else (size, size)
            s = h / 13.0
            ox = (w - 11 * s) / 2
            sheet = lambda x, y, s=s, ox=ox: page((x - ox) / s, y / s)
            blank = lambda x, y, s=s, ox=ox: inner((x - ox) / s, y / s)
            layers = [(sheet, grey), (blank, paper), (triangle((ox + 7 * s, 0), (ox + 7 * s, 3 * s),
                                                               (ox + 10 * s, 3 * s)), fold)]
            if len(colours) == 1:
                layers.append((disc(ox + 8 * s, 10 * s, 2.4 * s), colours[0]))
            else:
                layers.append((disc(ox + 5 * s, 10 * s, 2.2 * s), colours[0]))
                layers.append((disc(ox + 8.5 * s, 10 * s, 2.2 * s), colours[1]))
            write_png(os.path.join(folder, "RepFile" + state + suffix + ".png"), w, h, render(w, h, layers))
    # Go-to bar: the go button, an arrow pointing right.
    write_png(os.path.join(folder, "goto_action_16.png"), 16, 16,
              render(16, 16, [(rect(2, 6.5, 9, 9.5), green), (triangle((8, 2.5), (8, 13.5), (14, 8)), green)]))

    # Find range lock and unlock: a padlock, its shackle closed or swung open to the left.
    shackle = (110, 110, 118, 255)
    lock_body = (214, 160, 50, 255)
    lock_edge = (150, 105, 20, 255)
    keyhole = (90, 60, 10, 255)
    for name, opened in (("lock_find_16", False), ("unlock_find_16", True)):
        cx = 5.0 if opened else 8.0
        top = 2.0 if opened else 3.5
        bow = lambda x, y, cx=cx, top=top: ring(cx, top + 3, 2.4, 3.6)(x, y) and y < top + 3
        legs = [(rect(cx + 2.4, top + 3, cx + 3.6, 8), shackle)]
        legs.append((rect(cx - 3.6, top + 3, cx - 2.4, 6 if opened else 8), shackle))
        write_png(os.path.join(folder, name + ".png"), 16, 16,
                  render(16, 16, [(bow, shackle)] + legs +
                         [(rect(3, 7.5, 13, 15), lock_edge), (rect(4, 8.5, 12, 14), lock_body),
                          (disc(8, 10.5, 1.2), keyhole), (rect(7.5, 10.5, 8.5, 12.8), keyhole)]))

    # The drop-down arrow of the results grid's enum button, 9 x 5, pointing down.
    write_png(os.path.join(folder, "ArrowDown2.png"), 9, 5,
              render(9, 5, [(triangle((0.5, 0.5), (8.5, 0.5), (4.5, 4.5)), dark)]))

if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Src", "look", "resources")
    for SCALE in (1, 2):
        main(target)
