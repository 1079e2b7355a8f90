#!/usr/bin/env python3
"""Writes the small images and atlas the drawing tests use (run once; outputs are committed).

red.jpg (8x8, pure red) was made with `convert -size 8x8 xc:'rgb(255,0,0)' -quality 95 red.jpg`;
corrupt.png is a few bytes of text; atlas.plist and the golden pictures are written by hand and
by the tests (GAME_UPDATE_GOLDEN=1).
"""
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


# 16x16 in four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
def quadrants(x, y):
    if y < 8:
        return (255, 0, 0, 255) if x < 8 else (0, 255, 0, 255)
    return (0, 0, 255, 255) if x < 8 else (255, 255, 255, 255)


write_png("quad.png", 16, 16, quadrants)

# 24x24 nine-slice source: 6-pixel yellow border, a red centre, a black corner marker.
def nine(x, y):
    if x < 3 and y < 3:
        return (0, 0, 0, 255)
    if x < 6 or y < 6 or x >= 18 or y >= 18:
        return (255, 220, 0, 255)
    return (200, 30, 30, 255)


write_png("nine.png", 24, 24, nine)

# 32x32 disc mask: opaque inside radius 12, alpha falling to 0 by radius 15.
def disc(x, y):
    d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
    a = 255 if d <= 12 else max(0, int(255 * (15 - d) / 3))
    return (255, 255, 255, a)


write_png("disc.png", 32, 32, disc)

# Atlas 32x32: "plain" = quadrants at (0,0) 16x16; "rotated" = the quadrants stored turned
# clockwise at (16,0); "trimmed" = an 8x8 cyan square at (0,16) cut from a 16x16 source whose
# content sat 4 px right and 4 px up of centre.
def atlas(x, y):
    if x < 16 and y < 16:
        return quadrants(x, y)
    if x >= 16 and y < 16:
        # stored = displayed rotated 90 degrees clockwise: stored (sx, sy) shows displayed (sy, 15 - sx)
        sx, sy = x - 16, y
        return quadrants(sy, 15 - sx)
    if x < 8 and 16 <= y < 24:
        return (0, 255, 255, 255)
    return (0, 0, 0, 0)


write_png("atlas.png", 32, 32, atlas)
