#!/usr/bin/env python3
"""Draws the picker's button image, resources/icon.tiff: a 64x64 RGBA colour
wheel with a name tag in front of it; and from the same geometry the
application's scalable icon, resources/icons/org.example.tintaro.Panel.svg,
from which the build makes the sized PNG icons.

Standard library only; the output is deterministic, so running it again
gives the committed files byte for byte.

    tools/make_icon.py [OUTPUT.tiff] [--svg OUTPUT.svg] [--preview PREVIEW.png]
"""

import colorsys
import math
import os
import struct
import sys
import zlib

SIZE = 64
SUPERSAMPLE = 4  # samples per pixel along each axis, for smooth edges

WHEEL_CENTRE = (28.5, 28.5)
WHEEL_RADIUS = 26.0
RIM = 1.25
RIM_COLOUR = (0.23, 0.23, 0.26)

TAG = (31.0, 41.0, 61.5, 59.5)  # left, top, right, bottom
TAG_CORNER = 4.0
TAG_BORDER = 1.25
TAG_FILL = (1.0, 1.0, 1.0)
TAG_INK = (0.23, 0.23, 0.26)
# Two lines of "text" on the tag, as (left, top, right, bottom).
TAG_LINES = [(36.0, 46.0, 56.5, 48.0), (36.0, 52.0, 49.5, 54.0)]


def wheel_colour(x, y):
    """Hue by angle, saturation by distance from the centre; None outside."""
    dx, dy = x - WHEEL_CENTRE[0], y - WHEEL_CENTRE[1]
    distance = math.hypot(dx, dy)
    if distance > WHEEL_RADIUS:
        return None
    if distance > WHEEL_RADIUS - RIM:
        return RIM_COLOUR
    hue = (math.atan2(-dy, dx) / (2 * math.pi)) % 1.0
    saturation = min(1.0, distance / (WHEEL_RADIUS - RIM))
    return colorsys.hsv_to_rgb(hue, saturation, 1.0)


def rounded_rect_distance(x, y, rect, corner):
    """Signed distance to a rounded rectangle: negative inside."""
    left, top, right, bottom = rect
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - corner, (bottom - top) / 2 - corner
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - corner


def tag_colour(x, y):
    distance = rounded_rect_distance(x, y, TAG, TAG_CORNER)
    if distance > 0:
        return None
    if distance > -TAG_BORDER:
        return TAG_INK
    for left, top, right, bottom in TAG_LINES:
        if rounded_rect_distance(x, y, (left, top, right, bottom), 1.0) <= 0:
            return TAG_INK
    return TAG_FILL


def sample(x, y):
    """The colour at a point, the tag in front of the wheel; None if clear."""
    return tag_colour(x, y) or wheel_colour(x, y)


def render():
    """Rows of (r, g, b, a) bytes, straight (not premultiplied) alpha."""
    rows = []
    step = 1.0 / SUPERSAMPLE
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = 0.0
            covered = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    colour = sample(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1
            if covered == 0:
                row.append((0, 0, 0, 0))
                continue
            alpha = covered / (SUPERSAMPLE * SUPERSAMPLE)
            row.append(tuple(round(255 * c / covered) for c in (r, g, b)) + (round(255 * alpha),))
        rows.append(row)
    return rows


def tiff_bytes(rows):
    """An RGBA TIFF: one Deflate strip with horizontal differencing, alpha
    marked as unassociated."""
    raw = bytearray()
    for row in rows:
        previous = (0, 0, 0, 0)
        for pixel in row:
            raw.extend((pixel[i] - previous[i]) & 0xFF for i in range(4))
            previous = pixel
    strip = zlib.compress(bytes(raw), 9)

    SHORT, LONG, RATIONAL = 3, 4, 5
    entries = [
        (256, SHORT, 1, SIZE),       # ImageWidth
        (257, SHORT, 1, SIZE),       # ImageLength
        (258, SHORT, 4, None),       # BitsPerSample: 8, 8, 8, 8
        (259, SHORT, 1, 8),          # Compression: Deflate
        (262, SHORT, 1, 2),          # PhotometricInterpretation: RGB
        (273, LONG, 1, None),        # StripOffsets
        (277, SHORT, 1, 4),          # SamplesPerPixel
        (278, SHORT, 1, SIZE),       # RowsPerStrip
        (279, LONG, 1, len(strip)),  # StripByteCounts
        (282, RATIONAL, 1, None),    # XResolution: 72
        (283, RATIONAL, 1, None),    # YResolution: 72
        (284, SHORT, 1, 1),          # PlanarConfiguration: contiguous
        (296, SHORT, 1, 2),          # ResolutionUnit: inch
        (317, SHORT, 1, 2),          # Predictor: horizontal differencing
        (338, SHORT, 1, 2),          # ExtraSamples: unassociated alpha
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = ifd_offset + ifd_size
    resolution_offset = bits_offset + 8
    strip_offset = resolution_offset + 8

    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_offset
        elif tag == 273:
            value = strip_offset
        elif tag in (282, 283):
            value = resolution_offset
        if kind == SHORT and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)  # no further image
    out += struct.pack("<4H", 8, 8, 8, 8)
    out += struct.pack("<II", 72, 1)
    out += strip
    return bytes(out)


def png_bytes(rows, scale):
    """A scaled-up PNG of the same pixels, for looking at the design."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        line = bytearray()
        for pixel in row:
            line.extend(bytes(pixel) * scale)
        for _ in range(scale):
            raw.append(0)
            raw.extend(line)
    header = struct.pack(">IIBBBBB", SIZE * scale, SIZE * scale, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# The wheel in the SVG: wedges of one hue each, under a white that fades out
# from the centre. With full value, HSV's colour at saturation s is exactly
# white over the full hue at opacity 1 - s, so a linear radial fade matches
# wheel_colour; each wedge reaches a little into the next so that no seam of
# background shows between them.
SVG_WEDGES = 360
SVG_WEDGE_OVERLAP = 0.5  # degrees


def svg_number(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def svg_colour(colour):
    return "#" + "".join(f"{round(255 * c):02x}" for c in colour)


def svg_rounded_rect(rect, corner, colour):
    left, top, right, bottom = rect
    return (f'<rect x="{svg_number(left)}" y="{svg_number(top)}" width="{svg_number(right - left)}" '
            f'height="{svg_number(bottom - top)}" rx="{svg_number(corner)}" fill="{svg_colour(colour)}"/>')


def svg_text():
    """The same drawing as render(), as an SVG document."""
    cx, cy = WHEEL_CENTRE
    inner = WHEEL_RADIUS - RIM
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        "  <title>Tintaro</title>",
        "  <defs>",
        f'    <radialGradient id="fade" cx="{svg_number(cx)}" cy="{svg_number(cy)}" r="{svg_number(inner)}" '
        'gradientUnits="userSpaceOnUse">',
        '      <stop offset="0" stop-color="#ffffff" stop-opacity="1"/>',
        '      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>',
        "    </radialGradient>",
        "  </defs>",
        f'  <circle cx="{svg_number(cx)}" cy="{svg_number(cy)}" r="{svg_number(WHEEL_RADIUS)}" '
        f'fill="{svg_colour(RIM_COLOUR)}"/>',
        "  <g>",
    ]
    step = 360.0 / SVG_WEDGES
    for index in range(SVG_WEDGES):
        # Hue runs anticlockwise from the right, as in wheel_colour (y grows downwards).
        start = math.radians(index * step)
        end = math.radians((index + 1) * step + SVG_WEDGE_OVERLAP)
        hue = (index + 0.5) / SVG_WEDGES
        x0, y0 = cx + inner * math.cos(start), cy - inner * math.sin(start)
        x1, y1 = cx + inner * math.cos(end), cy - inner * math.sin(end)
        lines.append(f'    <path d="M{svg_number(cx)} {svg_number(cy)}L{svg_number(x0)} {svg_number(y0)}'
                     f'A{svg_number(inner)} {svg_number(inner)} 0 0 0 {svg_number(x1)} {svg_number(y1)}Z" '
                     f'fill="{svg_colour(colorsys.hsv_to_rgb(hue, 1.0, 1.0))}"/>')
    lines += [
        "  </g>",
        f'  <circle cx="{svg_number(cx)}" cy="{svg_number(cy)}" r="{svg_number(inner)}" fill="url(#fade)"/>',
        "  " + svg_rounded_rect(TAG, TAG_CORNER, TAG_INK),
        "  " + svg_rounded_rect((TAG[0] + TAG_BORDER, TAG[1] + TAG_BORDER, TAG[2] - TAG_BORDER, TAG[3] - TAG_BORDER),
                                TAG_CORNER - TAG_BORDER, TAG_FILL),
    ]
    lines += ["  " + svg_rounded_rect(line, 1.0, TAG_INK) for line in TAG_LINES]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main(arguments):
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    output = os.path.join(resources, "icon.tiff")
    svg = os.path.join(resources, "icons", "org.example.tintaro.Panel.svg")
    preview = None
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument == "--preview" and rest:
            preview = rest.pop(0)
        elif argument == "--svg" and rest:
            svg = rest.pop(0)
        else:
            output = argument
    rows = render()
    with open(output, "wb") as file:
        file.write(tiff_bytes(rows))
    os.makedirs(os.path.dirname(os.path.abspath(svg)), exist_ok=True)
    with open(svg, "w", encoding="utf-8", newline="\n") as file:
        file.write(svg_text())
    if preview:
        with open(preview, "wb") as file:
            file.write(png_bytes(rows, 4))


if __name__ == "__main__":
    main(sys.argv[1:])
