#!/usr/bin/env python3
"""Writes the hostile property lists of hostile/: inputs that crashed or
exhausted the property-list library we first read with. Run from anywhere;
the files are committed, so this is only needed to change them."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile")
XML_HEAD = b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n'


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def size_marker(kind, count):
    """The marker byte of an array (0xA), dictionary (0xD) or ASCII string
    (0x5) with `count` items, and the integer that follows when count >= 15."""
    if count < 15:
        return bytes([kind << 4 | count])
    if count < 1 << 8:
        return bytes([kind << 4 | 0xF, 0x10]) + struct.pack(">B", count)
    if count < 1 << 16:
        return bytes([kind << 4 | 0xF, 0x11]) + struct.pack(">H", count)
    return bytes([kind << 4 | 0xF, 0x12]) + struct.pack(">I", count)


def width(n):
    return 1 if n < 1 << 8 else 2 if n < 1 << 16 else 3 if n < 1 << 24 else 4


def ref(index, size):
    return index.to_bytes(size, "big")


def binary_plist(objects, ref_size):
    """objects: a list of functions from ref_size to encoded bytes; object 0 is the top."""
    body = b"bplist00"
    offsets = []
    for encode in objects:
        offsets.append(len(body))
        body += encode(ref_size)
    offset_size = width(max(offsets))
    table_at = len(body)
    for offset in offsets:
        body += offset.to_bytes(offset_size, "big")
    trailer = bytes(6) + bytes([offset_size, ref_size]) + struct.pack(">QQQ", len(objects), 0, table_at)
    return body + trailer


def main():
    os.makedirs(HERE, exist_ok=True)

    # A NUL inside an XML string.
    write("nul-in-xml-string.plist",
          XML_HEAD + b"<dict>\n\t<key>CFBundleVersion</key>\n\t<string>2.\x001</string>\n</dict>\n</plist>\n")

    # XML nested 200,000 deep.
    depth = 200_000
    write("xml-200000-deep.plist", XML_HEAD + b"<array>" * depth + b"</array>" * depth + b"\n</plist>\n")

    # Binary nested 100,000 deep: each array holds the next one.
    depth = 100_000
    size = width(depth)
    objects = [(lambda r, i=i: size_marker(0xA, 1) + ref(i + 1, r)) for i in range(depth - 1)]
    objects.append(lambda r: size_marker(0xA, 0))
    write("binary-100000-deep.bplist", binary_plist(objects, size))

    # Shared references: 40 arrays, each holding the next one twice, a tree
    # of 2^40 leaves in a few hundred bytes.
    levels = 40
    objects = [(lambda r, i=i: size_marker(0xA, 2) + ref(i + 1, r) * 2) for i in range(levels)]
    objects.append(lambda r: size_marker(0x5, 3) + b"abc")
    write("shared-reference-bomb.bplist", binary_plist(objects, 1))

    # 3,000 dictionary entries whose values are one 1 MiB string.
    entries = 3_000
    string_index = 1 + entries
    count = string_index + 1
    size = width(count)
    keys = [b"k%d" % i for i in range(entries)]
    objects = [lambda r: size_marker(0xD, entries)
               + b"".join(ref(1 + i, r) for i in range(entries))
               + ref(string_index, r) * entries]
    objects += [(lambda r, k=k: size_marker(0x5, len(k)) + k) for k in keys]
    objects.append(lambda r: size_marker(0x5, 1 << 20) + b"A" * (1 << 20))
    write("one-mib-string-3000-times.bplist", binary_plist(objects, size))


if __name__ == "__main__":
    main()
