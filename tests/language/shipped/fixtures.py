#!/usr/bin/env python3
"""Writes the shipped templates' fixture files into a folder:

    fixtures.py FOLDER

Bitmaps bottom-up and top-down, with a palette, with a core header, with bit-field masks after an info header
and inside a V5 header; wave files plain, extensible with fact, LIST and odd-sized chunks; ZIP archives with
stored and deflated entries, data descriptors and comments; and damaged copies named damaged-*. Standard library
only.
"""

import io
import os
import struct
import sys
import wave
import zipfile


def bmp(width, height, bits, rows, header=40, compression=0, palette=b"", masks=b"", v5=b""):
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(rows), 2835, 2835,
                       len(palette) // (3 if header == 12 else 4), 0)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    info += v5
    offset = 14 + len(info) + len(masks) + len(palette)
    pixels = b"".join(rows)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + masks + palette + pixels


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def bitmaps():
    rgb = [padded(bytes([10 * y + x, 100 + x, 200 - y] * 1)[:3] * 3) for y in range(2) for x in [0]]
    yield "rgb24-bottom-up.bmp", bmp(3, 2, 24, rgb)
    palette = b"".join(struct.pack("<BBBB", 60 * i, 255 - 60 * i, 30 * i, 0) for i in range(4))
    rows8 = [padded(bytes((x + y) % 4 for x in range(5))) for y in range(3)]
    yield "pal8-top-down.bmp", bmp(5, -3, 8, rows8, palette=palette)
    core_palette = b"\x00\x00\x00\xff\xff\xff"
    yield "core-1bit.bmp", bmp(2, 2, 1, [padded(b"\x80"), padded(b"\x40")], header=12, palette=core_palette)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    rows16 = [padded(struct.pack("<HHH", 0xF800, 0x07E0, 0x001F)) for _ in range(2)]
    yield "rgb565-bitfields.bmp", bmp(3, 2, 16, rows16, compression=3, masks=masks)
    # A V5 header: masks, sRGB colour space, end points, gamma, intent and profile fields.
    v5 = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000) + struct.pack("<I", 0x73524742)
    v5 += struct.pack("<9i", *range(1, 10)) + struct.pack("<III", 11, 12, 13) + struct.pack("<IIII", 4, 0, 0, 0)
    rows32 = [struct.pack("<II", 0x80112233, 0xFF445566) for _ in range(2)]
    yield "argb32-v5.bmp", bmp(2, 2, 32, rows32, header=124, compression=3, v5=v5)
    whole = bmp(5, -3, 8, rows8, palette=palette)
    yield "damaged-header-cut.bmp", whole[:30]
    yield "damaged-rows-cut.bmp", whole[:-7]
    yield "damaged-offset-past-end.bmp", whole[:10] + struct.pack("<I", 100000) + whole[14:]


def chunk(ck, body):
    return ck + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff(chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def waves():
    plain = io.BytesIO()
    with wave.open(plain, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(bytes(range(40)))
    yield "pcm16-stereo.wav", plain.getvalue()
    guid = bytes.fromhex("0100000000001000800000AA00389B71")
    fmt = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 48000, 48000 * 6, 6, 24, 22, 24, 0x3) + guid
    info = b"INFO" + chunk(b"INAM", b"Shipped\0") + chunk(b"ISFT", b"zyq\0\0")
    extensible = riff([chunk(b"fmt ", fmt), chunk(b"fact", struct.pack("<I", 4)), chunk(b"LIST", info),
                       chunk(b"junk", b"abc"), chunk(b"data", bytes(range(24)))])
    yield "extensible-list.wav", extensible
    yield "damaged-header-cut.wav", extensible[:10]
    cut = riff([chunk(b"fmt ", fmt), chunk(b"data", bytes(range(24)))])
    yield "damaged-chunk-past-end.wav", cut[:-8]


class Unseekable(io.RawIOBase):
    """A stream zipfile cannot seek back in, so that it writes data descriptors."""

    def __init__(self):
        self.buffer = io.BytesIO()

    def writable(self):
        return True

    def write(self, b):
        return self.buffer.write(b)

    def tell(self):
        return self.buffer.tell()

    def seek(self, *args):
        raise OSError("not seekable")


def archives():
    plain = io.BytesIO()
    with zipfile.ZipFile(plain, "w") as z:
        z.writestr(zipfile.ZipInfo("stored.txt", (2026, 3, 2, 10, 20, 30)), b"stored bytes\n")
        deflated = zipfile.ZipInfo("dir/deflated.txt", (2025, 12, 31, 23, 59, 58))
        deflated.compress_type = zipfile.ZIP_DEFLATED
        deflated.comment = b"an entry comment"
        z.writestr(deflated, b"deflate me " * 40)
        z.comment = b"The archive's comment."
    yield "stored-deflated-comment.zip", plain.getvalue()
    stream = Unseekable()
    with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("first.bin", bytes(range(256)) * 3)
        z.writestr(zipfile.ZipInfo("second.txt"), b"second", compress_type=zipfile.ZIP_STORED)
        z.writestr("empty/", b"")
    described = stream.buffer.getvalue()
    yield "data-descriptors.zip", described
    whole = plain.getvalue()
    yield "damaged-cut-in-half.zip", whole[:len(whole) // 2]
    end = whole.rfind(b"PK\x05\x06")
    yield "damaged-directory-past-end.zip", whole[:end + 16] + struct.pack("<I", 0x7FFFFF00) + whole[end + 20:]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for maker in (bitmaps, waves, archives):
        for name, data in maker():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
