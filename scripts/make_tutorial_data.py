#!/usr/bin/env python3
"""Writes the tutorials' sample files into the program's data folder:

    make_tutorial_data.py OUTPUT_DIR

Sample.zip   a small archive the shipped ZIP.bt parses (one stored and one deflated entry);
Tutorial.dat the data file the writing tutorial's template reads, little-endian: a 32-bit ID, a float version, four
             block offsets, a zero-terminated description, and at each offset a 32-bit ID and 16 bytes;
Tutorial.bt  a new template that holds only its comment header;
Sample.bmp   a 24-bit bitmap the shipped BMP.bt parses.
Every byte is fixed (no time stamps), so two builds write the same files.
"""

import os
import struct
import sys
import zipfile

TEMPLATE_HEADER = """//------------------------------------------------
//--- Zyq Editor Binary Template
//
//      File: Tutorial.bt
//   Authors:
//   Version: 1.0
//   Purpose: The template the tutorial "Writing Binary Templates" builds, one lesson at a time.
//  Category:
// File Mask:
//  ID Bytes:
//   History:
//------------------------------------------------
"""


def sample_zip(path):
    stamp = (2026, 1, 5, 12, 0, 0)
    entries = [
        ("readme.txt", zipfile.ZIP_STORED,
         b"This archive is the sample of the tutorial 'Introduction to Binary Templates'.\n"),
        ("data/numbers.txt", zipfile.ZIP_DEFLATED,
         b"".join(b"%d squared is %d\n" % (i, i * i) for i in range(1, 41))),
        ("data/empty.bin", zipfile.ZIP_STORED, b""),
    ]
    with zipfile.ZipFile(path, "w") as archive:
        for name, method, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = method
            info.external_attr = 0o644 << 16
            info.create_system = 0
            archive.writestr(info, data)


def tutorial_dat(path):
    # The header, an option record the pre-reading lesson tells apart by its tag, three doubles for the duplicate
    # array, then four data blocks that only the header's offsets find (listed out of order).
    description = b"Tutorial sample"
    version = 3.5
    header_size = 4 + 4 + 16 + len(description) + 1 + 4
    blocks_start = header_size + 12 + 24
    order = (2, 0, 3, 1)
    out = struct.pack("<i", 0x54555431) + struct.pack("<f", version)
    out += b"".join(struct.pack("<i", blocks_start + 20 * k) for k in order)
    out += description + b"\0"
    out += struct.pack("<i", 77)
    out += struct.pack("<i", 1) + b"ABCDEFGH"
    out += struct.pack("<3d", 1.5, -2.25, 1e10)
    for k in range(4):
        out += struct.pack("<i", 100 + k) + bytes(16 * k + i for i in range(16))
    with open(path, "wb") as f:
        f.write(out)


def sample_bmp(path):
    width, height = 16, 12
    row = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            line += bytes((40 + 12 * x, 60 + 15 * y, 200 - 8 * x))  # blue, green, red
        line += b"\0" * (row - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main():
    output = sys.argv[1]
    os.makedirs(output, exist_ok=True)
    sample_zip(os.path.join(output, "Sample.zip"))
    tutorial_dat(os.path.join(output, "Tutorial.dat"))
    with open(os.path.join(output, "Tutorial.bt"), "wb") as f:
        f.write(TEMPLATE_HEADER.encode("latin-1"))
    sample_bmp(os.path.join(output, "Sample.bmp"))


if __name__ == "__main__":
    main()
