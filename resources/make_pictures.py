#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the editor's pictures from the pixel art below.

    python3 resources/make_pictures.py [--preview DIR]

Toolbar glyphs: 32 x 16 bitmaps in 16 colours, the normal glyph on the left
and the greyed one (made from it) on the right, olive where there is no glyph.
List markers: 13 x 12 bitmaps in 16 colours on white. Icon: PNGs of several
sizes, drawn from shapes with 4 x 4 samples per pixel.

The generated files are committed; the build does not run this script.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours, in their usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# Letters of the pixel art. "." is olive, the colour of "no glyph".
KEYS = {
    'k': 0, 'm': 1, 'g': 2, '.': 3, 'n': 4, 'p': 5, 't': 6, 's': 7,
    'd': 8, 'r': 9, 'l': 10, 'y': 11, 'b': 12, 'f': 13, 'a': 14, 'w': 15,
}
OLIVE, SILVER, GRAY, WHITE = 3, 7, 8, 15
# Colours that stay visible (as grey) in the greyed glyph: the outlines,
# and the red of marks; fills drop out.
DARK = {0, 8, 9}  # black, grey and red

GLYPHS = {
    # An opened folder.
    'open': """
................
................
................
.kkkk...........
kwyyyk..........
kyyyyykkkkkkk...
kyyyyyyyyyyyk...
kyyyyyyyyyyyk...
kyyykkkkkkkkkkkk
kyykwyyyyyyyyyyk
kyykyyyyyyyyyyk.
kykyyyyyyyyyyk..
kkyyyyyyyyyyyk..
kkyyyyyyyyyyk...
kkkkkkkkkkkkk...
................
""",
    # A diskette: label on top, shutter below.
    'save': """
................
.kkkkkkkkkkkkkk.
.knwwwwwwwwwwnk.
.knwwwwwwwwwwnk.
.knwddddddddwnk.
.knwwwwwwwwwwnk.
.knwddddddddwnk.
.knwwwwwwwwwwnk.
.knnnnnnnnnnnnk.
.knnnnnnnnnnnnk.
.knnssssssssnnk.
.knnsskkssssnnk.
.knnsskkssssnnk.
.knnsskkssssnnk.
..kkkkkkkkkkkkk.
................
""",
    # A door, with the way out.
    'exit': """
................
.kkkkkkkkk......
.kmmmmmmmk......
.kmkkkkkmk......
.kmkmmmkmk......
.kmkmmmkmk..k...
.kmkkkkkmk..kk..
.kmmmmmmmkkkkgk.
.kmmmmmywkggggk.
.kmmmmmmmkkkkgk.
.kmkkkkkmk..kk..
.kmkmmmkmk..k...
.kmkmmmkmk......
.kmkkkkkmk......
.kmmmmmmmk......
.ddddddddddd....
""",
    # A curved arrow turning back to the left.
    'undo': """
................
................
....k...........
...kk...........
..kbkkkkkkk.....
.kbbbbbbbbbkk...
kbbbbbbbbbbbbk..
.kbbkkkkkkkbbbk.
..kbk......kbbk.
...kk.......kbbk
....k.......kbbk
............kbbk
...........kbbk.
..........kbbk..
..........kkk...
................
""",
    # Max unit: an arrow up to the top mark.
    'maxunit': """
................
.kkkkkkkkkkkkkk.
.krrrrrrrrrrrrk.
.kkkkkkkkkkkkkk.
................
.......kk.......
......kllk......
.....kllllk.....
....kllllllk....
...kkkkllkkkk...
......kllk......
......kllk......
......kllk......
......kllk......
......kkkk......
................
""",
    # Max all: three arrows up to the top mark.
    'maxall': """
................
kkkkkkkkkkkkkkkk
krrrrrrrrrrrrrrk
kkkkkkkkkkkkkkkk
................
........k.......
.......klk......
......klllk.....
...k..kklkk..k..
..klk..klk..klk.
.klllk.klk.klllk
.kklkk.klk.kklkk
..klk..klk..klk.
..klk..klk..klk.
..kkk..kkk..kkk.
................
""",
    # Kill: the sights, with a red cross shaded dark red.
    'kill': """
.......kk.......
....kkkkkkkk....
...kk..kk..kk...
..krm.......rk..
.kk.rm.....rmkk.
.k...rm...rm..k.
.k....rm.rm...k.
kkk....rrm...kkk
kkk....rrm...kkk
.k....rm.rm...k.
.k...rm...rm..k.
.kk.rm.....rmkk.
..kr........rk..
...kk..kk..kk...
....kkkkkkkk....
.......kk.......
""",
}

MARKERS = {
    # White all over: drawn with white as the transparent colour it leaves
    # the place before a name empty.
    'alive': ["w" * 13] * 12,
    # A red diagonal cross, shaded dark red and grey, on white.
    'dead': """
wwwwwwwwwwwww
wrmwwwwwwwrmw
wrrmwwwwwrrmd
wwrrmwwwrrmdw
wwwrrmwrrmdww
wwwwrrrrmdwww
wwwwwrrmdwwww
wwwwrrrrmwwww
wwwrrmdrrmwww
wwrrmdwwrrmww
wrrmdwwwwrrmw
wwmdwwwwwwmdw
""".split(),
}


def rows_of(art):
    if isinstance(art, list):
        return art
    return [line for line in art.strip('\n').split('\n')]


def indices(art, width, height):
    rows = rows_of(art)
    assert len(rows) == height, (len(rows), height)
    out = []
    for r in rows:
        assert len(r) == width, (r, width)
        out.append([KEYS[c] for c in r])
    return out


def greyed(pix):
    """The disabled look: dark pixels in grey, each over a white one place
    right and down; everything else without glyph."""
    h, w = len(pix), len(pix[0])
    out = [[OLIVE] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if pix[y][x] in DARK and x + 1 < w and y + 1 < h:
                out[y + 1][x + 1] = WHITE
    for y in range(h):
        for x in range(w):
            if pix[y][x] in DARK:
                out[y][x] = GRAY
    return out


def write_bmp4(path, pix):
    h, w = len(pix), len(pix[0])
    row_bytes = ((w + 1) // 2 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            if x % 2 == 0:
                row[x // 2] |= pix[y][x] << 4
            else:
                row[x // 2] |= pix[y][x]
        data += row
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    with open(path, 'wb') as f:
        f.write(header + info + palette + data)


def write_png(path, rgba, w, h):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw += rgba[y * w * 4:(y + 1) * w * 4]

    def chunk(kind, body):
        c = struct.pack('>I', len(body)) + kind + body
        return c + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def write_preview(path, pix, scale):
    h, w = len(pix), len(pix[0])
    W, H = w * scale, h * scale
    rgba = bytearray(W * H * 4)
    for y in range(H):
        for x in range(W):
            r, g, b = PALETTE[pix[y // scale][x // scale]]
            i = (y * W + x) * 4
            rgba[i:i + 4] = bytes((r, g, b, 255))
    write_png(path, rgba, W, H)


# ------------------------------------------------------------------ the icon
# An olive-drab shield with a white star, and a pencil across its corner.

def in_polygon(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            if px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def shield(scale):
    # Unit coordinates 0..1.
    pts = [(0.14, 0.10), (0.86, 0.10), (0.86, 0.50)]
    for i in range(1, 12):
        t = i / 12
        pts.append((0.86 - 0.36 * t, 0.50 + 0.42 * math.sin(t * math.pi / 2)))
    for i in range(1, 12):
        t = i / 12
        pts.append((0.50 - 0.36 * t, 0.92 - 0.42 * (1 - math.cos(t * math.pi / 2))))
    pts.append((0.14, 0.50))
    if scale != 1.0:
        cx, cy = 0.5, 0.5
        pts = [(cx + (x - cx) * scale, cy + (y - cy) * scale) for x, y in pts]
    return pts


def star(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def pencil():
    # Along the diagonal from the upper right down to the lower left corner.
    def along(t, off):
        x0, y0, x1, y1 = 0.95, 0.47, 0.55, 0.97
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln, dx / ln
        return (x0 + dx * t + nx * off, y0 + dy * t + ny * off)
    w = 0.065
    body = [along(0.0, -w), along(0.0, w), along(0.72, w), along(0.72, -w)]
    tip = [along(0.72, -w), along(0.72, w), along(1.0, 0.0)]
    lead = [along(0.90, -w * 0.36), along(0.90, w * 0.36), along(1.0, 0.0)]
    band = [along(0.0, -w), along(0.0, w), along(0.12, w), along(0.12, -w)]
    return body, tip, lead, band


ICON_LAYERS = None


def icon_layers():
    body, tip, lead, band = pencil()
    return [
        (shield(1.0), (0x20, 0x28, 0x10)),          # dark rim
        (shield(0.88), (0x6B, 0x7A, 0x3A)),         # olive drab
        (star(0.5, 0.47, 0.27, 0.11), (0xF4, 0xF1, 0xE4)),
        (body, (0xE8, 0xA8, 0x20)),
        (band, (0xC0, 0x40, 0x30)),
        (tip, (0xF0, 0xD8, 0xA8)),
        (lead, (0x30, 0x30, 0x30)),
    ]


def render_icon(size):
    layers = icon_layers()
    n = 4
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    u = (x + (sx + 0.5) / n) / size
                    v = (y + (sy + 0.5) / n) / size
                    colour = None
                    for pts, c in layers:
                        if in_polygon(u, v, pts):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            i = (y * size + x) * 4
            if acc[3]:
                rgba[i:i + 4] = bytes((int(acc[0] / acc[3]), int(acc[1] / acc[3]),
                                       int(acc[2] / acc[3]), int(255 * acc[3] / (n * n))))
    return rgba


def main():
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == '--preview':
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(os.path.join(HERE, 'glyphs'), exist_ok=True)
    os.makedirs(os.path.join(HERE, 'markers'), exist_ok=True)
    os.makedirs(os.path.join(HERE, 'icon'), exist_ok=True)
    for name, art in GLYPHS.items():
        normal = indices(art, 16, 16)
        grey = greyed(normal)
        both = [normal[y] + grey[y] for y in range(16)]
        write_bmp4(os.path.join(HERE, 'glyphs', name + '.bmp'), both)
        if preview:
            write_preview(os.path.join(preview, name + '.png'), both, 12)
    for name, art in MARKERS.items():
        pix = indices(art, 13, 12)
        write_bmp4(os.path.join(HERE, 'markers', name + '.bmp'), pix)
        if preview:
            write_preview(os.path.join(preview, name + '.png'), pix, 12)
    for size in (16, 32, 48, 64, 128, 256):
        write_png(os.path.join(HERE, 'icon', 'tarvik-%d.png' % size), render_icon(size),
                  size, size)


if __name__ == '__main__':
    main()
