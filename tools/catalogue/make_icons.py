#!/usr/bin/env python3
"""Draws the images of the command catalogue that no icon theme covers (its themeIcon column is empty) into
Src/mainwindow/resources, each also at twice its size ("name@2x.png"). Each image is a motif picked from the words
of its file name (folder, disk, page, magnifier, arrows, play and stop marks, ...) in a colour of the command's
family, built from simple shapes.
Plain Python, no imaging library: each pixel is a 3x3 supersample of shape tests, blended source-over.

Usage: make_icons.py [catalogue.tsv [output folder]]."""
import math
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SS = 3


def write_png(path, size, pixels):
    raw = b"".join(b"\0" + bytes(v for p in pixels[y * size:(y + 1) * size] for v in p) for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(size, layers):
    """layers: (inside(x, y) -> bool in a 0..20 design space, (r, g, b, a)), painted in order."""
    scale = 20.0 / size
    pixels = []
    for py in range(size):
        for px in range(size):
            out = [0.0, 0.0, 0.0, 0.0]
            for inside, colour in layers:
                hits = sum(1 for sy in range(SS) for sx in range(SS)
                           if inside((px + (sx + 0.5) / SS) * scale, (py + (sy + 0.5) / SS) * scale))
                if not hits:
                    continue
                a = colour[3] / 255.0 * hits / (SS * SS)
                oa = out[3]
                na = a + oa * (1 - a)
                for i in range(3):
                    out[i] = (colour[i] * a + out[i] * oa * (1 - a)) / na
                out[3] = na
            pixels.append(tuple(int(round(c)) for c in out[:3]) + (int(round(out[3] * 255)),))
    return pixels


# Shapes in the 20 x 20 design space.
def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if r <= 0:
            return True
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r
    return inside


def frame(x0, y0, x1, y1, w=1.2):
    outer, inner = box(x0, y0, x1, y1), box(x0 + w, y0 + w, x1 - w, y1 - w)
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r, w=1.5):
    return lambda x, y: r - w <= math.hypot(x - cx, y - cy) <= r


def line(x0, y0, x1, y1, half=0.9):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half
    return inside


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def arrow(direction, cx=10.0, cy=10.0, length=13.0):
    """A thick arrow through (cx, cy) pointing right, left, up or down."""
    h = length / 2
    right = union(box(cx - h, cy - 1.6, cx + h - 4.5, cy + 1.6),
                  polygon((cx + h - 5.5, cy - 5), (cx + h, cy), (cx + h - 5.5, cy + 5)))
    turn = {"right": lambda x, y: (x, y), "left": lambda x, y: (2 * cx - x, y),
            "down": lambda x, y: (cx + (y - cy), cy + (x - cx)), "up": lambda x, y: (cx - (y - cy), cy - (x - cx))}
    f = turn[direction]
    return lambda x, y: right(*f(x, y))


WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 246, 255)
INK = (60, 64, 72, 255)
EDGE = (96, 102, 112, 255)
RED = (214, 58, 52, 255)
GREEN = (52, 160, 72, 255)
BLUE = (48, 110, 200, 255)
GOLD = (232, 176, 40, 255)
# Colour of a command family, by the first word of the file name that names one.
FAMILIES = [
    (("template",), (150, 88, 200, 255)), (("script",), (40, 150, 150, 255)),
    (("debug", "breakpoint", "step", "continue", "pause", "stop", "quickwatch", "run_to"), (200, 96, 40, 255)),
    (("project", "workspace"), (120, 120, 40, 255)), (("find", "replace", "goto", "bookmark", "sector", "jump", "match"), BLUE),
    (("tab", "menu", "window", "tile", "floating", "merge", "split", "horizontal", "docks", "group", "minimize"), (70, 90, 150, 255)),
    (("font", "syntax", "charset", "linefeed", "whitespace", "tabs", "address", "division", "area", "ruler",
      "minimap", "statusbar", "endian", "highlight", "edit", "hex", "line_spacing"), (60, 130, 90, 255)),
]


def family_colour(name):
    for words, colour in FAMILIES:
        if any(w in name for w in words):
            return colour
    return (90, 100, 120, 255)


def page(colour):
    return [(polygon((4, 1.5), (12.5, 1.5), (16.5, 5.5), (16.5, 18.5), (4, 18.5)), EDGE),
            (polygon((5.2, 2.7), (12, 2.7), (15.3, 6), (15.3, 17.3), (5.2, 17.3)), PAPER),
            (union(line(7, 8, 13.5, 8, 0.5), line(7, 11, 13.5, 11, 0.5), line(7, 14, 11.5, 14, 0.5)), colour)]


def badge(shape_layers):
    """A small mark over the bottom right corner."""
    return [(disc(15, 15, 4.8), WHITE)] + shape_layers


# Marks over the corner that tell the template and script commands apart.
VERB_MARKS = {
    "choose": lambda c: [(polygon((11.5, 13), (18.5, 13), (15, 17.5)), c)],
    "edit": lambda c: [(line(11.5, 18, 18, 11.5, 1.0), c)],
    "list": lambda c: [(union(line(12, 12.5, 18, 12.5, 0.5), line(12, 15, 18, 15, 0.5), line(12, 17.5, 18, 17.5, 0.5)), c)],
    "offset": lambda c: [(arrow("right", 15, 15, 7), c)],
    "repository": lambda c: [(union(disc(13.5, 15.5, 2.2), disc(16.5, 15.5, 2.2), box(13.5, 15, 16.5, 17.7)), c)],
    "results": lambda c: [(union(line(12.5, 11.5, 12.5, 17.5, 0.5), line(12.5, 14, 17, 14, 0.5), line(12.5, 17.5, 17, 17.5, 0.5)), c)],
    "open": lambda c: [(disc(15, 15, 2), c)],
}


def motif(stem):
    words = set(re.split(r"[_\W]+", re.sub(r"([a-z])([A-Z])", r"\1_\2", stem).lower()))
    if "off" in words:
        # A switch that is off shows the motif of its "on" image in grey, struck through.
        grey = [(inside, (150, 150, 150, colour[3])) for inside, colour in motif(stem.replace("off", "on"))]
        return grey + [(line(3, 17, 17, 3, 1.2), (110, 110, 110, 255))]
    if stem.endswith("_arrow_20") and "operations" in stem:
        # The toolbar's drop-down button of a menu: the menu's image with the drop-down mark.
        return motif(stem.replace("_arrow", "")) + badge([(polygon((11.5, 13), (18.5, 13), (15, 17.5)), INK)])
    colour = family_colour(stem.lower())
    has = lambda *ws: any(w in words for w in ws)
    if stem.lower().startswith("zyq_icon"):
        return [(box(1, 1, 19, 19, 4), (36, 52, 88, 255)),
                (union(line(5.5, 5.5, 14.5, 5.5, 1.2), line(14.5, 5.5, 5.5, 14.5, 1.2), line(5.5, 14.5, 14.5, 14.5, 1.2)), GOLD)]
    if has("template", "script") and not has("run"):
        # The template and script commands share a page in their family's colour; the verb picks the mark.
        base = motif(stem.replace("template", "").replace("script", "")) if has("open") else page(colour)
        kind = [(box(2.5, 1.5, 9, 3.5), GOLD)] if has("template") else [(line(2.5, 1.5, 6, 3.5, 0.6), INK)]
        for verb, mark in VERB_MARKS.items():
            if verb in words:
                return base + kind + badge(mark(colour))
        return base + kind
    if has("none"):
        # A document whose repository holds no file: the page, struck through.
        return page(colour) + [(line(3, 18, 17, 2, 1.0), RED)]
    if has("undo"):
        return [(minus(ring(10, 11, 6.5, 2.2), box(2, 2, 10, 11)), colour),
                (polygon((1.5, 8), (7.5, 3), (7.5, 13)), colour)]
    if has("redo"):
        return [(minus(ring(10, 11, 6.5, 2.2), box(10, 2, 18, 11)), colour),
                (polygon((18.5, 8), (12.5, 3), (12.5, 13)), colour)]
    if has("save"):
        disk = [(box(2, 2, 18, 18, 1.5), colour), (box(5, 2.8, 15, 8), PAPER), (box(5.5, 11, 14.5, 18), WHITE),
                (box(11.5, 3.5, 13.5, 7), colour)]
        if has("all", "copy", "as", "selection"):
            disk.append((disc(15.5, 15.5, 3.2), GOLD))
        return disk
    if has("open", "recent") and not has("process", "drive"):
        folder = [(polygon((1.5, 4), (7.5, 4), (9, 6), (18.5, 6), (18.5, 17), (1.5, 17)), (200, 150, 50, 255)),
                  (polygon((3.5, 8.5), (19.5, 8.5), (17, 17), (1.5, 17)), GOLD)]
        if has("recent"):
            folder += [(disc(15, 15, 4.5), WHITE), (ring(15, 15, 4, 1.2), INK), (line(15, 15, 15, 12.5, 0.5), INK)]
        return folder
    if stem in SWATCH_ICONS:
        return [(box(2, 2, 18, 18), EDGE), (box(3, 3, 17, 17), SWATCH_ICONS[stem])]
    if stem == "drive_16":
        # The drive lists' item: the drive with a blue light, apart from the Open Drive command's.
        return [(box(1.5, 6, 18.5, 14, 2), EDGE), (box(3, 7.5, 17, 12.5, 1), (200, 204, 210, 255)),
                (disc(15, 10, 1.2), (40, 110, 220, 255))]
    if has("drive"):
        return [(box(1.5, 6, 18.5, 14, 2), EDGE), (box(3, 7.5, 17, 12.5, 1), (200, 204, 210, 255)),
                (disc(15, 10, 1.2), GREEN)]
    if has("process"):
        return [(frame(2, 3, 18, 17), EDGE), (box(2, 3, 18, 6), colour),
                (union(line(5, 9, 8, 11.5, 0.7), line(8, 11.5, 5, 14, 0.7), line(9.5, 14, 14, 14, 0.7)), INK)]
    if has("close", "delete", "remove", "clear"):
        base = page(colour) if has("file", "line", "blank") else [(frame(2.5, 2.5, 17.5, 17.5, 1.5), EDGE)]
        return base + badge([(union(line(12.5, 12.5, 17.5, 17.5, 1.1), line(17.5, 12.5, 12.5, 17.5, 1.1)), RED)])
    if has("new", "add"):
        return page(colour) + badge([(union(box(14, 11.5, 16, 18.5), box(11.5, 14, 18.5, 16)), GREEN)])
    if has("find", "search", "replace", "count", "strings"):
        glass = [(ring(8, 8, 6, 1.8), INK), (disc(8, 8, 4.2), (200, 228, 250, 255)), (line(12.5, 12.5, 17.5, 17.5, 1.5), INK)]
        if has("replace"):
            glass.append((arrow("right", 14, 4, 8), colour))
        if has("again"):
            glass.append((arrow("down", 16, 8, 8), GREEN))
        if has("files"):
            glass += badge([(box(12, 12.5, 18, 17.5, 0.8), GOLD)])
        if has("next"):
            glass.append((arrow("down", 16, 8, 8), colour))
        if has("previous"):
            glass.append((arrow("up", 16, 8, 8), colour))
        return glass
    if has("bookmark"):
        mark = [(polygon((5, 2), (15, 2), (15, 18), (10, 13.5), (5, 18)), colour)]
        if has("next"):
            mark.append((arrow("down", 15.5, 12, 8), GREEN))
        if has("previous"):
            mark.append((arrow("up", 15.5, 12, 8), GREEN))
        if has("toggle"):
            mark.append((disc(10, 7.5, 2), WHITE))
        return mark
    if has("print", "page"):
        return [(box(5, 2, 15, 8), PAPER), (frame(5, 2, 15, 8, 0.8), EDGE), (box(2, 7, 18, 14, 1.5), EDGE),
                (box(5, 11.5, 15, 18), PAPER), (frame(5, 11.5, 15, 18, 0.8), EDGE), (disc(15.5, 9.5, 0.9), GREEN)]
    if has("cut"):
        return [(ring(6, 15, 3, 1.3), INK), (ring(14, 15, 3, 1.3), INK), (line(7.5, 12.5, 14, 2.5, 0.8), EDGE),
                (line(12.5, 12.5, 6, 2.5, 0.8), EDGE)]
    if has("copy", "paste", "clipboard"):
        board = [(box(3, 3, 15, 18, 1.5), (170, 120, 70, 255)), (box(4.5, 5, 13.5, 16.5), PAPER),
                 (box(6.5, 1.5, 11.5, 4.5, 1), EDGE)]
        if has("copy"):
            board += [(box(8, 7, 18, 19), EDGE), (box(9, 8, 17, 18), PAPER), (line(10.5, 11, 15.5, 11, 0.5), colour),
                      (line(10.5, 14, 15.5, 14, 0.5), colour)]
        return board
    if has("pause"):
        return [(box(4.5, 3, 8.5, 17, 1), colour), (box(11.5, 3, 15.5, 17, 1), colour)]
    if has("stop"):
        return [(box(3.5, 3.5, 16.5, 16.5, 2), RED)]
    if has("tabs", "tabify", "untabify"):
        # A tab stop: an arrow into a bar; spaces are dots along the baseline.
        layers = [(frame(2, 3, 18, 17, 1), EDGE)]
        if has("untabify"):
            return layers + [(union(*[disc(x, 13, 1.1) for x in (5, 8.5, 12, 15.5)]), colour)]
        layers += [(arrow("right", 9, 10, 9), colour), (box(14.5, 6, 16, 14), INK)]
        if has("show"):
            layers.append((union(*[disc(x, 15, 0.8) for x in (5, 8, 11)]), INK))
        return layers
    if has("run", "continue") and not has("cursor"):
        play = [(polygon((5, 2.5), (17, 10), (5, 17.5)), GREEN)]
        if "script" in words or "template" in words:
            play = page(colour) + badge([(polygon((12.5, 11.5), (18.5, 15), (12.5, 18.5)), GREEN)])
        return play
    if has("step", "cursor"):
        target = {"over": [(minus(ring(10, 10, 6, 1.8), box(2, 10, 18, 18)), colour)],
                  "into": [(arrow("down", 10, 8, 11), colour)],
                  "out": [(arrow("up", 10, 9, 11), colour)]}
        layers = [(disc(10, 16.5, 2.2), INK)]
        for key, shape in target.items():
            if key in words:
                layers = shape + layers
        if has("cursor"):
            layers = [(polygon((5, 2.5), (14, 8), (5, 13.5)), GREEN), (box(9.5, 13, 11, 19), INK)]
        return layers
    if has("breakpoint"):
        layers = [(disc(10, 10, 7), RED)]
        if has("view"):
            layers.append((ring(10, 10, 4, 1.2), WHITE))
        if has("delete"):
            layers.append((line(5, 15, 15, 5, 1.2), WHITE))
        return layers
    if has("quickwatch", "watch"):
        return [(polygon((1.5, 10), (10, 4), (18.5, 10), (10, 16)), colour), (disc(10, 10, 3.5), WHITE),
                (disc(10, 10, 1.8), INK)]
    for direction, names in (("left", ("back", "left", "previous", "before")), ("right", ("forward", "right", "next")),
                             ("up", ("up",)), ("down", ("down",))):
        if has(*names):
            return [(arrow(direction), colour)]
    if has("font", "uppercase", "lowercase", "capitalize"):
        letter = [(union(line(3, 17, 8, 3, 1.1), line(8, 3, 13, 17, 1.1), line(5, 12, 11, 12, 0.9)), INK)]
        if has("enlarge"):
            letter.append((union(box(14, 4, 16, 10), box(12, 6, 18, 8)), GREEN))
        if has("shrink", "lowercase"):
            letter.append((box(12, 6, 18, 8), RED))
        return letter
    if has("help", "support", "tips"):
        return [(disc(10, 10, 8), colour), (ring(10, 8, 3.2, 1.4), WHITE), (box(5, 8, 9.5, 12), colour),
                (box(9.3, 10.5, 10.7, 13), WHITE), (disc(10, 15, 1), WHITE)]
    if has("tab", "menu", "window", "tile", "floating", "merge", "split", "main", "docks", "duplicate", "minimize",
           "synchronized", "synch", "horizontal", "vertical"):
        layers = [(box(2, 3, 18, 17, 1), EDGE), (box(3, 6, 17, 16), PAPER), (box(3.5, 3.8, 8, 5.8), colour)]
        if has("split", "tile", "horizontal", "vertical", "merge", "group"):
            layers.append((line(10, 6, 10, 16, 0.6) if not has("horizontal") else line(3, 11, 17, 11, 0.6), colour))
        if has("floating"):
            layers.append((frame(8, 9, 16, 15, 1), colour))
        return layers
    if has("select", "expand", "reverse", "mark", "columns", "range", "word", "all"):
        dashes = union(*[box(x, 3, x + 2, 4.2) for x in (3, 7, 11, 15)], *[box(x, 15.8, x + 2, 17) for x in (3, 7, 11, 15)],
                       *[box(2, y, 3.2, y + 2) for y in (4, 8, 12)], *[box(16.8, y, 18, y + 2) for y in (4, 8, 12)])
        return [(dashes, INK), (box(5.5, 7, 14.5, 13), colour)]
    if has("hex", "charset", "addresses", "group", "division", "area", "ruler", "width", "endian", "sector",
           "operations", "histogram", "checksum", "disasm", "convert", "converter", "calculator", "compare"):
        cells = [(box(2, 2, 18, 18, 1.5), colour)]
        for i, y in enumerate((4, 8.5, 13)):
            for j, x in enumerate((4, 8.5, 13)):
                cells.append((box(x, y, x + 3.5, y + 3.5), WHITE if (i + j) % 2 == 0 else PAPER))
        return cells
    return page(colour)


# Images the menu updates switch to while the program runs; no catalogue row names them.
RUN_TIME_ICONS = ("debug_on_20.png", "debug_off_20.png", "vertical_previous_20.png", "vertical_next_20.png")
# Images the code names that the theme does not cover: the title bar's program button and the floating button of
# a document without a repository file.
CODE_ICONS = ("zyq_icon_20x20.png", "RepFileNone_20.png",
              # The window and the desktop launcher.
              "zyq_icon_32x32.png", "zyq_icon_128x128.png",
              # The drive dialogs: the drive lists' item and the swatches of the used and free bytes.
              "drive_16.png", "DriveUsed.png", "DriveUnused.png")
# The swatches' colours: the drive chart's used slice and its top.
SWATCH_ICONS = {"DriveUsed": (254, 248, 0, 255), "DriveUnused": (5, 5, 224, 255)}
# The icons of tabbed dock panels, chosen by the tab's text.
DOCK_TAB_ICONS = tuple(
    "tab_%s_16.png" % stem
    for stem in ("workspace", "project", "explorer", "inspector", "variables", "bookmark", "breakpoints", "callstack",
                 "function", "output", "find", "find_in_files", "compare", "histogram", "checksum", "process", "watch",
                 "visualize", "disasm"))


# The workspace tree's images (Src/projects/resources): section and folder icons with a mark for their kind, the
# file-type icons the other libraries do not draw, and the tree's menu entries.
PROJECT_ICONS = ("folder_16.png", "folder_favorite_16.png", "folder_favorite_open_16.png", "folder_recent_16.png",
                 "folder_recent_open_16.png", "folder_bookmark_16.png", "folder_bookmark_open_16.png",
                 "folder_project_16.png", "folder_project_open_16.png", "folder_recentproject_16.png",
                 "folder_recentproject_open_16.png", "folder_live_16.png", "folder_live_open_16.png", "chip_16.png",
                 "syntax_16.png", "project_16.png", "workspace_16.png", "favorite_16.png", "files_16.png",
                 "activate_20.png", "favorites_add_20.png", "favorites_remove_20.png", "project_folder_20.png",
                 "project_remove_20.png")


def star(cx, cy, r):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        radius = r if i % 2 == 0 else r * 0.45
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return polygon(*points)


def project_motif(stem):
    words = set(stem.split("_"))
    has = lambda *ws: any(w in words for w in ws)
    if stem.startswith("folder"):
        layers = [(polygon((1.5, 4), (7.5, 4), (9, 6), (18.5, 6), (18.5, 17), (1.5, 17)), (200, 150, 50, 255))]
        if has("open"):
            layers.append((polygon((4, 9), (20, 9), (17, 17), (1.5, 17)), GOLD))
        else:
            layers.append((box(1.5, 7.5, 18.5, 17), GOLD))
        marks = {"favorite": [(star(14.5, 13.5, 4.5), RED)],
                 "recent": [(disc(14.5, 13.5, 4.3), WHITE), (ring(14.5, 13.5, 4, 1.1), INK),
                            (line(14.5, 13.5, 14.5, 11, 0.5), INK)],
                 "bookmark": [(polygon((12, 9.5), (17, 9.5), (17, 18), (14.5, 15.5), (12, 18)), BLUE)],
                 "recentproject": [(box(10.5, 10, 18.5, 18), (120, 120, 40, 255)), (box(12, 11.5, 17, 16.5), PAPER)],
                 "project": [(box(10.5, 10, 18.5, 18), (120, 120, 40, 255))],
                 "live": [(arrow("right", 14, 13.5, 8), GREEN)]}
        for key, mark in marks.items():
            if key in words:
                return layers + mark
        return layers
    if stem == "chip_16":
        pins = union(*[box(x, 1.5, x + 1.2, 18.5) for x in (6, 9.4, 12.8)])
        return [(pins, EDGE), (box(3.5, 4, 16.5, 16, 1), INK), (box(5.5, 6, 14.5, 14), (90, 96, 106, 255))]
    if stem == "favorite_16":
        return [(star(10, 10, 8.5), GOLD), (star(10, 10, 5.5), (250, 214, 90, 255))]
    if stem == "files_16":
        return [(box(6, 1.5, 17, 15), EDGE), (box(7, 2.5, 16, 14), PAPER)] + page((90, 100, 120, 255))
    if stem == "activate_20":
        return [(box(2, 3, 18, 17, 1), EDGE), (box(3, 6, 17, 16), PAPER), (arrow("right", 10, 11, 10), GREEN)]
    if has("favorites"):
        mark = [(union(box(14, 11.5, 16, 18.5), box(11.5, 14, 18.5, 16)), GREEN)] if has("add") else \
            [(union(line(12.5, 12.5, 17.5, 17.5, 1.1), line(17.5, 12.5, 12.5, 17.5, 1.1)), RED)]
        return [(star(9, 9, 8), GOLD)] + badge(mark)
    colour = family_colour(stem)
    if has("syntax"):
        return page(colour) + [(union(line(6, 10, 8, 8, 0.6), line(6, 10, 8, 12, 0.6),
                                      line(14.5, 10, 12.5, 8, 0.6), line(14.5, 10, 12.5, 12, 0.6)), INK)]
    if stem == "project_folder_20":
        return project_motif("folder_live_16")
    if has("remove"):
        return [(box(2, 2, 18, 18, 1.5), colour)] + badge(
            [(union(line(12.5, 12.5, 17.5, 17.5, 1.1), line(17.5, 12.5, 12.5, 17.5, 1.1)), RED)])
    if has("workspace"):
        return [(box(2, 3, 18, 17, 1), colour), (box(3, 6, 9.5, 16), PAPER), (box(10.5, 6, 17, 16), PAPER)]
    return [(box(2, 2, 18, 18, 1.5), colour), (box(5, 5, 15, 15), PAPER), (box(7, 7, 13, 13), colour)]


def icon_names(table):
    """The images to draw: those no icon theme renders (an empty themeIcon column, not in the theme's extra list)."""
    names = set(RUN_TIME_ICONS) | set(DOCK_TAB_ICONS) | set(CODE_ICONS)
    themed = set()
    with open(table, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 6 and fields[6]:
                names.add(fields[6])
                if len(fields) > 10 and fields[10]:
                    themed.add(fields[6])
    with open(os.path.join(HERE, "theme_icons_extra.tsv"), encoding="utf-8") as f:
        themed |= {line.split("\t")[0] for line in f if line.strip() and not line.startswith("#")}
    return sorted(names - themed)


def size_of(name):
    m = re.search(r"_(\d+)(?:x\d+)?\.png$", name)
    return int(m.group(1)) if m else 20


def main(argv):
    table = argv[1] if len(argv) > 1 else os.path.join(HERE, "catalogue.tsv")
    folder = argv[2] if len(argv) > 2 else os.path.join(ROOT, "Src", "mainwindow", "resources")
    os.makedirs(folder, exist_ok=True)
    for name in icon_names(table):
        size = size_of(name)
        layers = motif(name[:-4])
        write_png(os.path.join(folder, name), size, render(size, layers))
        write_png(os.path.join(folder, name[:-4] + "@2x.png"), size * 2, render(size * 2, layers))
    if len(argv) <= 2:
        projects = os.path.join(ROOT, "Src", "projects", "resources")
        os.makedirs(projects, exist_ok=True)
        for name in PROJECT_ICONS:
            size = size_of(name)
            layers = project_motif(name[:-4])
            write_png(os.path.join(projects, name), size, render(size, layers))
            write_png(os.path.join(projects, name[:-4] + "@2x.png"), size * 2, render(size * 2, layers))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
