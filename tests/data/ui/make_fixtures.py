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


def rounded(w, h, radius, border, edge, fill):
    def colour(x, y):
        cx = min(max(x, radius), w - 1 - radius)
        cy = min(max(y, radius), h - 1 - radius)
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return (0, 0, 0, 0)
        if d > radius - border or x < border or y < border or x >= w - border or y >= h - border:
            return edge
        return fill
    return colour


# The terms-style sample dialog of the language goldens: a large panel, a text box, a button.
png('dialog/img/bg_dialog_large.png', 560, 640, rounded(560, 640, 28, 10, (214, 160, 60, 255), (70, 45, 120, 255)))
png('dialog/img/textbox.png', 485, 355, rounded(485, 355, 18, 3, (120, 100, 190, 255), (34, 20, 70, 255)))
png('dialog/img/btn_red.png', 260, 90, rounded(260, 90, 40, 4, (150, 30, 30, 255), (225, 70, 70, 255)))
