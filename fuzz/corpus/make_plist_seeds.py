#!/usr/bin/env python3
"""Writes the seed corpora of the property-list and colour-table harnesses:
ordinary files of each kind and the hostile inputs that have hurt property
list readers (scaled down to fit the harnesses' input size).

    fuzz/corpus/make_plist_seeds.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def xml(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '\n</plist>\n').encode()


class Binary:
    """Objects added one by one; build() adds the offset table and trailer."""

    def __init__(self, ref_size=1, offset_size=2):
        self.ref_size, self.offset_size, self.objects = ref_size, offset_size, []

    def add(self, data):
        self.objects.append(data)
        return len(self.objects) - 1

    def reserve(self):
        return self.add(b"")

    @staticmethod
    def marker(kind, count):
        if count < 15:
            return bytes([kind << 4 | count])
        return bytes([kind << 4 | 0xF, 0x13]) + struct.pack(">Q", count)

    def ref(self, index):
        return index.to_bytes(self.ref_size, "big")

    def ascii(self, text):
        return self.add(self.marker(5, len(text)) + text.encode())

    def utf16(self, text):
        units = text.encode("utf-16-be")
        return self.add(self.marker(6, len(units) // 2) + units)

    def array(self, items):
        return self.marker(0xA, len(items)) + b"".join(self.ref(i) for i in items)

    def dictionary(self, keys, values):
        return (self.marker(0xD, len(keys)) + b"".join(self.ref(k) for k in keys)
                + b"".join(self.ref(v) for v in values))

    def build(self, top=0):
        out, offsets = bytearray(b"bplist00"), []
        for data in self.objects:
            offsets.append(len(out))
            out += data
        table = len(out)
        for offset in offsets:
            out += offset.to_bytes(self.offset_size, "big")
        out += bytes(6) + bytes([self.offset_size, self.ref_size])
        out += struct.pack(">QQQ", len(self.objects), top, table)
        return bytes(out)


def binary_table(entries, share_values=False):
    writer = Binary()
    root = writer.reserve()
    keys, values, seen = [], [], {}
    for name, value in entries:
        keys.append(writer.ascii(name))
        if share_values and value in seen:
            values.append(seen[value])
        else:
            seen[value] = values.append(writer.ascii(value)) or values[-1]
    writer.objects[root] = writer.dictionary(keys, values)
    return writer.build(root)


def plist_seeds():
    seeds = {}
    seeds["every-kind.xml"] = xml(
        "<dict><key>Zebra</key><string>first</string><key>Alpha</key><string>Gr\u00fcn &amp; \U0001d11e</string>"
        "<key>Count</key><integer>-42</integer><key>Hex</key><integer>0x1F</integer><key>Ratio</key><real>0.5</real>"
        "<key>Yes</key><true/><key>No</key><false/><key>When</key><date>2004-02-29T12:00:00Z</date>"
        "<key>Bytes</key><data>AAEC/w==</data><key>List</key><array><string>a</string><dict/><array/></array>"
        "<key>Raw</key><string><![CDATA[<x>]]></string></dict>")
    seeds["duplicate-keys.xml"] = xml("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                                      "<key>a</key><integer>3</integer></dict>")
    # Hostile: a NUL inside a string, by byte and by reference.
    seeds["nul-in-string.xml"] = xml("<dict><key>a</key><string>a\0b</string></dict>")
    seeds["nul-reference.xml"] = xml("<dict><key>a</key><string>a&#0;b</string></dict>")
    # Hostile: nested far past any limit (the reader must not recurse that deep).
    seeds["deep.xml"] = xml("<array>" * 2000 + "</array>" * 2000)
    seeds["deep-unclosed.xml"] = xml("<dict><key>k</key>" * 2000)
    seeds["trailing-garbage.xml"] = xml("<true/>") + b"garbage"
    seeds["entity.xml"] = b'<!DOCTYPE plist [<!ENTITY e "boom">]><plist><string>&e;</string></plist>'

    writer = Binary()
    root = writer.reserve()
    shared = writer.ascii("#ff8000")
    writer.objects[root] = writer.dictionary(
        [writer.ascii("Orange"), writer.utf16("Gr\u00fcn \U0001d11e"), writer.ascii("Count")],
        [shared, shared, writer.add(b"\x13" + struct.pack(">q", -42))])
    seeds["every-kind.bplist"] = writer.build(root)

    # Hostile: each array holds the next one twice, 2^40 values if followed.
    writer = Binary()
    for level in range(40):
        writer.add(writer.array([level + 1, level + 1]))
    writer.add(b"\x09")
    seeds["shared-container-bomb.bplist"] = writer.build()

    # Hostile: many entries pointing at one large string (3,000 at 1 MiB
    # in the original; here 200 at 32 KiB, past the harness's tight limit).
    writer = Binary(ref_size=2, offset_size=4)
    root = writer.reserve()
    big = writer.ascii("x" * 32768)
    keys = [writer.ascii("key%d" % i) for i in range(200)]
    writer.objects[root] = writer.dictionary(keys, [big] * len(keys))
    seeds["shared-large-string.bplist"] = writer.build(root)

    # Hostile: a chain of arrays far deeper than the limit.
    writer = Binary(ref_size=2, offset_size=2)
    for level in range(1999):
        writer.add(writer.array([level + 1]))
    writer.add(writer.array([]))
    seeds["deep.bplist"] = writer.build()

    # Hostile: a cycle, a reference out of range, a count past the end.
    writer = Binary()
    writer.add(writer.array([0]))
    seeds["cycle.bplist"] = writer.build()
    writer = Binary()
    writer.add(writer.array([9]))
    seeds["reference-out-of-range.bplist"] = writer.build()
    writer = Binary()
    writer.add(Binary.marker(5, 1000) + b"short")
    seeds["count-past-end.bplist"] = writer.build()
    return seeds


def colour_table_seeds():
    names = [("AliceBlue", "#f0f8ff"), ("Orange", "#ff8000"), ("Tangerine", "#FF8000"), ("Black", "#000000")]
    seeds = {}
    body = "".join("<key>%s</key><string>%s</string>" % entry for entry in names)
    seeds["table.xml"] = xml("<dict>" + body + "</dict>")
    seeds["table.bplist"] = binary_table(names + [("Copy", "#ff8000")], share_values=True)
    seeds["problems.xml"] = xml("<dict><key>Count</key><integer>5</integer><key>Short</key><string>#12</string>"
                                "<key>Letters</key><string>#gg0000</string><key>Good</key><string>#00ff00</string>"
                                "<key>List</key><array><string>#ffffff</string></array></dict>")
    seeds["root-array.xml"] = xml("<array><string>#ff0000</string></array>")
    many = [("Name %d" % i, "#%06x" % (i * 2654435761 % 0xFFFFFF)) for i in range(12)]
    seeds["too-many.xml"] = xml("<dict>" + "".join("<key>%s</key><string>%s</string>" % e for e in many) + "</dict>")
    return seeds


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


if __name__ == "__main__":
    write(os.path.join(HERE, "plist"), plist_seeds())
    write(os.path.join(HERE, "colour_table"), colour_table_seeds())
