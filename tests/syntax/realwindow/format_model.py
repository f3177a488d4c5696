#!/usr/bin/env python3
"""What the Format commands of the real-window test make of a file: reads it, writes the expected bytes.

The editor's profile for C indents by 4 spaces. The steps follow the selection as the commands leave it:
three lines selected from the top, indented, commented at their common column, duplicated (the copy is
selected), moved up one line, upper-cased, and the selected lines deleted.
"""
import sys


def main(source, target):
    lines = open(source, "rb").read().split(b"\n")[:-1]
    sel = [0, 1, 2]  # selected line numbers
    lines = [b"    " + l if i in sel else l for i, l in enumerate(lines)]
    column = min(len(l) - len(l.lstrip(b" ")) for i, l in enumerate(lines) if i in sel)
    lines = [l[:column] + b"//" + l[column:] if i in sel else l for i, l in enumerate(lines)]
    copy = [lines[i] for i in sel]
    lines = lines[: sel[-1] + 1] + copy + lines[sel[-1] + 1 :]
    sel = [i + len(copy) for i in sel]
    # The line above the selection goes below it.
    above = lines.pop(sel[0] - 1)
    sel = [i - 1 for i in sel]
    lines.insert(sel[-1] + 1, above)
    lines = [l.upper() if i in sel else l for i, l in enumerate(lines)]
    lines = [l for i, l in enumerate(lines) if i not in sel]
    open(target, "wb").write(b"".join(l + b"\n" for l in lines))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
