#!/usr/bin/env python3
"""Independent readers of BMP, WAV and ZIP files for the shipped templates' suites.

    oracle.py bmp|wav|zip FILE

Prints one line per field the file holds, depth first: "path start size value", where the path joins the names
of the enclosing structures with "." and numbers repeated names among their siblings as name[i]. Values are
decimal numbers, or for byte and character arrays the first 16 bytes quoted with \\xHH escapes. A damaged file
prints the fields read before the damage and then a line "damaged REASON". Standard library only.
"""

import struct
import sys
import wave
import zipfile


def quoted(raw):
    text = '"'
    for c in raw[:16]:
        text += chr(c) if 0x20 <= c < 0x7F and c not in (0x22, 0x5C) else "\\x%02X" % c
    return text + ('"...' if len(raw) > 16 else '"')


class Damaged(Exception):
    pass


class Node:
    def __init__(self, name, start=0, size=0, value=None):
        self.name, self.start, self.size, self.value, self.children = name, start, size, value, []


class Reader:
    """Reads fields at a moving position into a tree of nodes."""

    def __init__(self, data):
        self.data, self.pos, self.root = data, 0, Node("")
        self.stack = [self.root]

    def need(self, count, what):
        if self.pos + count > len(self.data):
            raise Damaged(what)

    def scalar(self, name, fmt):
        size = struct.calcsize("<" + fmt)
        self.need(size, name)
        (value,) = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.stack[-1].children.append(Node(name, self.pos, size, str(value)))
        self.pos += size
        return value

    def u8(self, name):
        return self.scalar(name, "B")

    def u16(self, name):
        return self.scalar(name, "H")

    def u32(self, name):
        return self.scalar(name, "I")

    def i32(self, name):
        return self.scalar(name, "i")

    def raw(self, name, count):
        self.need(count, name)
        raw = self.data[self.pos:self.pos + count]
        self.stack[-1].children.append(Node(name, self.pos, count, quoted(raw)))
        self.pos += count
        return raw

    def begin(self, name):
        node = Node(name, self.pos)
        self.stack[-1].children.append(node)
        self.stack.append(node)

    def end(self):
        node = self.stack.pop()
        node.size = self.pos - node.start

    def seek(self, pos):
        self.pos = pos


def dump(node, prefix, out):
    counts = {}
    for child in node.children:
        counts[child.name] = counts.get(child.name, 0) + 1
    seen = {}
    for child in node.children:
        name = child.name
        if counts[name] > 1:
            name += "[%d]" % seen.get(child.name, 0)
            seen[child.name] = seen.get(child.name, 0) + 1
        path = prefix + name
        out.append("%s %d %d %s" % (path, child.start, child.size, "-" if child.value is None else child.value))
        dump(child, path + ".", out)


def bmp(r):
    data = r.data
    if len(data) < 18 or data[:2] != b"BM":
        raise Damaged("not a bitmap")
    r.begin("bmfh")
    r.raw("bfType", 2)
    r.u32("bfSize")
    r.u16("bfReserved1")
    r.u16("bfReserved2")
    offBits = r.u32("bfOffBits")
    r.end()
    (headerSize,) = struct.unpack_from("<I", data, 14)
    if 14 + headerSize > len(data):
        raise Damaged("info header cut off")
    compression, colors = 0, 0
    if headerSize == 12:
        r.begin("bmch")
        r.u32("bcSize")
        width = r.u16("bcWidth")
        height = r.u16("bcHeight")
        r.u16("bcPlanes")
        bits = r.u16("bcBitCount")
        r.end()
    else:
        r.begin("bmih")
        r.u32("biSize")
        width = r.i32("biWidth")
        height = r.i32("biHeight")
        r.u16("biPlanes")
        bits = r.u16("biBitCount")
        compression = r.u32("biCompression")
        r.u32("biSizeImage")
        r.i32("biXPelsPerMeter")
        r.i32("biYPelsPerMeter")
        colors = r.u32("biClrUsed")
        r.u32("biClrImportant")
        if headerSize >= 52:
            for mask in ("bRedMask", "bGreenMask", "bBlueMask"):
                r.u32(mask)
        if headerSize >= 56:
            r.u32("bAlphaMask")
        if headerSize >= 108:
            r.u32("bCSType")
            r.begin("bEndpoints")
            for colour in ("ciexyzRed", "ciexyzGreen", "ciexyzBlue"):
                r.begin(colour)
                for axis in "xyz":
                    r.i32(axis)
                r.end()
            r.end()
            for gamma in ("bGammaRed", "bGammaGreen", "bGammaBlue"):
                r.u32(gamma)
        if headerSize >= 124:
            for name in ("bIntent", "bProfileData", "bProfileSize", "bReserved"):
                r.u32(name)
        known = 124 if headerSize >= 124 else 108 if headerSize >= 108 else 56 if headerSize > 56 else 0
        if known and headerSize > known:
            r.raw("extra", headerSize - known)
        r.end()
        if headerSize == 40 and compression in (3, 6):
            r.need(16 if compression == 6 else 12, "masks")
            r.begin("masks")
            for mask in ("redMask", "greenMask", "blueMask") + (("alphaMask",) if compression == 6 else ()):
                r.u32(mask)
            r.end()
    if colors == 0 and bits <= 8:
        colors = 1 << bits
    entry = 3 if headerSize == 12 else 4
    if offBits <= r.pos:
        colors = 0
    else:
        colors = min(colors, (offBits - r.pos) // entry)
    if colors:
        r.need(colors * entry, "palette")
        for _ in range(colors):
            r.begin("aColors")
            if entry == 3:
                for name in ("rgbtBlue", "rgbtGreen", "rgbtRed"):
                    r.u8(name)
            else:
                for name in ("rgbBlue", "rgbGreen", "rgbRed", "rgbReserved"):
                    r.u8(name)
            r.end()
    if offBits > len(data):
        raise Damaged("pixel offset past the end")
    r.seek(offBits)
    row_bytes = ((width * bits + 31) // 32) * 4
    rows = abs(height)
    if compression in (0, 3, 6) and row_bytes > 0 and rows > 0:
        r.need(row_bytes * rows, "pixel rows")
        for _ in range(rows):
            r.begin("row")
            r.raw("pixels", row_bytes)
            r.end()
    elif len(data) > offBits:
        r.raw("pixelData", len(data) - offBits)


def chunk_head(r, name):
    """Opens a chunk's structure and reads its identifier and size."""
    r.begin(name)
    r.raw("ckID", 4)
    return r.u32("ckSize")


def wav(r):
    data = r.data
    if len(data) < 12 or data[:4] != b"RIFF":
        raise Damaged("not a RIFF file")
    chunk_head(r, "header")
    r.raw("WAVEID", 4)
    r.end()
    while r.pos + 8 <= len(data):
        ck, size = struct.unpack_from("<4sI", data, r.pos)
        if r.pos + 8 + size > len(data) or (size % 2 and r.pos + 9 + size > len(data)):
            raise Damaged("chunk past the end")
        if ck == b"fmt ":
            chunk_head(r, "fmt")
            tag = r.u16("wFormatTag")
            for name, fmt in (("nChannels", "H"), ("nSamplesPerSec", "I"), ("nAvgBytesPerSec", "I"),
                              ("nBlockAlign", "H"), ("wBitsPerSample", "H")):
                r.scalar(name, fmt)
            extension = 0
            if size >= 18:
                extension = r.u16("cbSize")
            if size >= 40 and tag == 0xFFFE and extension >= 22:
                r.u16("wValidBitsPerSample")
                r.u32("dwChannelMask")
                r.raw("SubFormat", 16)
                if size > 40:
                    r.raw("extra", size - 40)
            elif size > 18:
                r.raw("extra", size - 18)
            elif size == 17:
                r.u8("extra")
        elif ck == b"data":
            chunk_head(r, "data")
            if size:
                r.raw("samples", size)
        elif ck == b"fact" and size >= 4:
            chunk_head(r, "fact")
            r.u32("dwSampleLength")
            if size > 4:
                r.raw("extra", size - 4)
        elif ck == b"LIST" and size >= 4:
            end = r.pos + 8 + size
            chunk_head(r, "list")
            r.raw("listType", 4)
            while r.pos + 8 <= end:
                item_size = struct.unpack_from("<I", data, r.pos + 4)[0]
                if r.pos + 8 + item_size > end:
                    raise Damaged("LIST item past its chunk")
                chunk_head(r, "item")
                if item_size:
                    r.raw("text", item_size)
                if item_size % 2:
                    r.u8("pad")
                r.end()
            if r.pos < end:
                r.raw("extra", end - r.pos)
        else:
            chunk_head(r, "chunk")
            if size:
                r.raw("bytes", size)
        if size % 2:
            r.u8("pad")
        r.end()
    if r.pos < len(data):
        r.raw("trailing", len(data) - r.pos)


def zip_(r, path):
    data = r.data
    if len(data) < 22:
        raise Damaged("too short")
    end = data.rfind(b"PK\x05\x06", max(0, len(data) - 22 - 65535))
    while end >= 0 and end + 22 + struct.unpack_from("<H", data, end + 20)[0] > len(data):
        end = data.rfind(b"PK\x05\x06", 0, end)
    if end < 0:
        raise Damaged("no end record")
    entries, dir_size, dir_offset = struct.unpack_from("<HII", data, end + 10)
    if dir_offset > len(data) or dir_offset + dir_size > end:
        raise Damaged("central directory past the end")
    # zipfile is the second opinion on every entry's name, method, sizes, CRC and offset.
    infos = zipfile.ZipFile(path).infolist()
    assert len(infos) == entries, (len(infos), entries)
    dir_pos = dir_offset
    for info in infos:
        (comp_size,) = struct.unpack_from("<I", data, dir_pos + 20)
        assert comp_size == info.compress_size
        r.seek(info.header_offset)
        r.begin("record")
        r.u32("signature")
        r.u16("versionNeeded")
        flags = r.u16("flags")
        assert r.u16("method") == info.compress_type
        r.u16("modTime")
        r.u16("modDate")
        crc = r.u32("crc32")
        r.u32("compressedSize")
        r.u32("uncompressedSize")
        name_length = r.u16("nameLength")
        extra_length = r.u16("extraLength")
        if name_length:
            assert r.raw("name", name_length).decode("utf-8", "replace") == info.filename
        if extra_length:
            r.raw("extra", extra_length)
        if comp_size:
            r.raw("data", comp_size)
        if flags & 8:
            r.need(12, "descriptor")
            r.begin("descriptor")
            if struct.unpack_from("<I", data, r.pos)[0] == 0x08074B50:
                r.u32("signature")
            assert r.u32("crc32") == info.CRC
            assert r.u32("compressedSize") == info.compress_size
            assert r.u32("uncompressedSize") == info.file_size
            r.end()
        else:
            assert crc == info.CRC
        r.end()
        dir_pos += 46 + sum(struct.unpack_from("<HHH", data, dir_pos + 28))
    r.seek(dir_offset)
    for info in infos:
        r.begin("dirEntry")
        r.u32("signature")
        r.u16("versionMadeBy")
        r.u16("versionNeeded")
        r.u16("flags")
        assert r.u16("method") == info.compress_type
        r.u16("modTime")
        r.u16("modDate")
        assert r.u32("crc32") == info.CRC
        assert r.u32("compressedSize") == info.compress_size
        assert r.u32("uncompressedSize") == info.file_size
        name_length = r.u16("nameLength")
        extra_length = r.u16("extraLength")
        comment_length = r.u16("commentLength")
        r.u16("diskStart")
        r.u16("internalAttributes")
        r.u32("externalAttributes")
        assert r.u32("headerOffset") == info.header_offset
        if name_length:
            r.raw("name", name_length)
        if extra_length:
            r.raw("extra", extra_length)
        if comment_length:
            r.raw("comment", comment_length)
        r.end()
    r.seek(end)
    r.begin("endLocator")
    r.u32("signature")
    for name in ("diskNumber", "directoryDisk", "entriesOnDisk", "entries"):
        r.u16(name)
    r.u32("directorySize")
    r.u32("directoryOffset")
    comment_length = r.u16("commentLength")
    if comment_length:
        assert r.raw("comment", comment_length) == zipfile.ZipFile(path).comment[:comment_length]
    r.end()


def wav_check(path, r):
    """The wave module's reading of the format and frame count must match the chunk reading."""
    try:
        with wave.open(path, "rb") as w:
            channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
    except (wave.Error, EOFError):
        return  # formats the module does not read (float, or extensible before Python 3.12)
    fmt = next(n for n in r.root.children if n.name == "fmt")
    data = next(n for n in r.root.children if n.name == "data")
    field = {c.name: int(c.value) for c in fmt.children if c.value and c.value[0] != '"'}
    assert field["nChannels"] == channels and field["nSamplesPerSec"] == rate, (field, channels, rate)
    assert (field["wBitsPerSample"] + 7) // 8 == width
    size = int(next(c.value for c in data.children if c.name == "ckSize"))
    assert size // field["nBlockAlign"] == frames


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        r = Reader(f.read())
    damage = None
    try:
        if kind == "bmp":
            bmp(r)
        elif kind == "wav":
            wav(r)
            wav_check(path, r)
        else:
            zip_(r, path)
    except Damaged as e:
        damage = str(e)
    while len(r.stack) > 1:
        r.end()
    out = []
    dump(r.root, "", out)
    if damage:
        out.append("damaged " + damage)
    print("\n".join(out))


if __name__ == "__main__":
    main()
