#!/usr/bin/env python3
"""Writes the shipped repository: ZyqRepository.xml (the catalogue) and ZyqRepository.zip (its file versions).

    make_repository_data.py SOURCE_DIR OUTPUT_DIR

SOURCE_DIR holds records.txt and the versioned files it names. Every SHA-1 is computed here, from the file
itself, so that no record can drift from its file.
"""

import hashlib
import os
import sys
import zipfile
from xml.sax.saxutils import escape


def versioned(name, version):
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.v{version}.{ext}" if dot else f"{name}.v{version}"


def main():
    source, output = sys.argv[1], sys.argv[2]
    os.makedirs(output, exist_ok=True)
    records = []
    with open(os.path.join(source, "records.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("|")
            if len(fields) != 11:
                sys.exit(f"records.txt: 11 fields expected: {line}")
            records.append(fields)
    xml = ['<?xml version="1.0" encoding="UTF-8"?>']
    files = []
    for (rid, kind, name, version, updates, authors, category, mask, idbytes, date, description) in records:
        path = os.path.join(source, versioned(name, version))
        with open(path, "rb") as f:
            data = f.read()
        files.append(path)
        fields = [("id", rid), ("authors", authors), ("filename", name), ("description", description),
                  ("version", version), ("category", category), ("filemask", mask), ("idbytes", idbytes),
                  ("updatesversion", updates), ("hash", hashlib.sha1(data).hexdigest()), ("date", date)]
        body = "".join(f"<{k}>{escape(v)}</{k}>" for k, v in fields if v)
        xml.append(f"<{kind}>{body}</{kind}>")
    with open(os.path.join(output, "ZyqRepository.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(xml) + "\n")
    archive = os.path.join(output, "ZyqRepository.zip")
    with zipfile.ZipFile(archive + ".tmp", "w", zipfile.ZIP_DEFLATED) as z:
        for path in files:
            info = zipfile.ZipInfo(os.path.basename(path), date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read())
    os.replace(archive + ".tmp", archive)


if __name__ == "__main__":
    main()
