#!/usr/bin/env python3
"""Draws the print preview's page buttons (each also at twice its size) and its two zoom cursors into
Src/printing/resources, with the shape helpers of make_look_icons.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_look_icons  # noqa: E402
from make_look_icons import disc, rect, render, ring, segment, triangle, write_png  # noqa: E402

INK = (40, 70, 140, 255)
GLASS = (255, 255, 255, 220)
RIM = (30, 30, 30, 255)
# The buttons' twins for dark looks ("nameLt.png", which the themed icon engine draws there): light ink on a dark
# tool bar, as clear as the dark ink is on a light one.
DARK_LOOK = {INK: (150, 190, 255, 255), RIM: (225, 225, 225, 255), GLASS: (60, 60, 60, 220)}


def arrow(left, double):
    """A page arrow: one or two triangles, with a bar at the end for first and last."""
    layers = []
    tips = [(3, 8), (8, 8)] if double else [(5, 8)]
    for tx, _ in tips:
        if left:
            layers.append((triangle((tx, 8), (tx + 5, 3), (tx + 5, 13)), INK))
        else:
            layers.append((triangle((16 - tx, 8), (11 - tx, 3), (11 - tx, 13)), INK))
    return layers


def magnifier(plus, size, cx, cy):
    layers = [(disc(cx, cy, 5.5), GLASS), (ring(cx, cy, 4.5, 6), RIM),
              (segment(cx + 4, cy + 4, cx + 8, cy + 8, 1.3), RIM),
              (segment(cx - 2.5, cy, cx + 2.5, cy, 0.7), RIM)]
    if plus:
        layers.append((segment(cx, cy - 2.5, cx, cy + 2.5, 0.7), RIM))
    return layers


def main(folder):
    os.makedirs(folder, exist_ok=True)
    pages = {
        "page_first_16.png": arrow(True, False) + [(rect(2, 3, 4, 13), INK)],
        "page_prev_16.png": arrow(True, False),
        "page_next_16.png": arrow(False, False),
        "page_last_16.png": arrow(False, False) + [(rect(12, 3, 14, 13), INK)],
        "page_zoomin_16.png": magnifier(True, 16, 6.5, 6.5),
        "page_zoomout_16.png": magnifier(False, 16, 6.5, 6.5),
    }
    # The buttons also at twice their size ("name@2x.png"); a cursor is shown at its image's own pixels.
    for scale in (1, 2):
        make_look_icons.SCALE = scale
        for name, layers in pages.items():
            write_png(os.path.join(folder, name), 16, 16, render(16, 16, layers))
            dark = [(shape, DARK_LOOK.get(colour, colour)) for shape, colour in layers]
            write_png(os.path.join(folder, name.replace("_16.png", "_16Lt.png")), 16, 16, render(16, 16, dark))
    make_look_icons.SCALE = 1
    # The cursors' hot spot is the glass's centre, (9, 9).
    for name, plus in (("cursor_zoom_in.png", True), ("cursor_zoom_out.png", False)):
        write_png(os.path.join(folder, name), 32, 32, render(32, 32, magnifier(plus, 32, 9, 9)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Src", "printing",
                                                              "resources"))
