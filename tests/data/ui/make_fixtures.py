#!/usr/bin/env python3
"""Writes the small pictures the interface-kit tests load (run from this folder)."""
import math
import os
import struct
import zlib


def png(path, w, h, fn):
    raw = b''.join(b'\x00' + b''.join(bytes(fn(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def panel(x, y):
    edge = x < 6 or y < 6 or x >= 294 or y >= 194
    return (120, 70, 40, 255) if edge else (250, 235, 200, 255)


def spinner(x, y):
    dx, dy = x - 15.5, y - 15.5
    if 10 <= math.hypot(dx, dy) <= 15:
        return (255, 255, 255, 255) if dx > 0 and dy < 0 else (255, 255, 255, 90)
    return (0, 0, 0, 0)


png('kit/bar_fg.png', 80, 20, lambda x, y: (60, 200, 80, 255))
png('kit/bar_bg.png', 80, 20, lambda x, y: (70, 70, 70, 255))
png('kit/button.png', 40, 20, lambda x, y: (40, 90, 220, 255))
png('kit/mask.png', 8, 8, lambda x, y: (0, 0, 0, 255))
png('kit/panel.png', 300, 200, panel)
png('kit/spinner.png', 32, 32, spinner)
png('dialog/img/bg_dialog.png', 300, 200, panel)
