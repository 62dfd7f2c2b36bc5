#!/usr/bin/env python3
"""Writes the drawing control's cursor files into CUR/ beside this script.

Each cursor is 32 x 32 pixels: a cross whose centre is the hot spot, and at
its lower right a small picture of what the command makes or does, drawn in
black with a white rim so it shows on any drawing. The files are Windows
cursor files (type 2, one 32-bit image with its AND mask). Run it again after
changing a picture; the build copies CUR/ into the control's system folder.
"""

import math
import os
import struct

SIZE = 32
HOT = 10  # the cross's centre


class Canvas:
    def __init__(self):
        self.ink = set()

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink.add((x, y))

    def line(self, x1, y1, x2, y2):
        n = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)

    def poly(self, pts, closed=True):
        for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
            self.line(*a, *b)

    def arc(self, cx, cy, rx, ry, a0, a1, rot=0.0):
        steps = 64
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            x, y = rx * math.cos(a), -ry * math.sin(a)
            r = math.radians(rot)
            self.dot(cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r))

    def pixels(self):
        """BGRA rows, top row first: ink black, its rim white, else clear."""
        rim = set()
        for (x, y) in self.ink:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    p = (x + dx, y + dy)
                    if p not in self.ink and 0 <= p[0] < SIZE and 0 <= p[1] < SIZE:
                        rim.add(p)
        rows = []
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                if (x, y) in self.ink:
                    row.append((0, 0, 0, 255))
                elif (x, y) in rim:
                    row.append((255, 255, 255, 255))
                else:
                    row.append((0, 0, 0, 0))
            rows.append(row)
        return rows


def cross(c):
    c.line(HOT, 0, HOT, HOT - 3)
    c.line(HOT, HOT + 3, HOT, 2 * HOT)
    c.line(0, HOT, HOT - 3, HOT)
    c.line(HOT + 3, HOT, 2 * HOT, HOT)


def magnifier(c):
    c.arc(23, 23, 5, 5, 0, 360)
    c.line(27, 27, 30, 30)
    c.line(28, 27, 31, 30)


# The picture of each file, in the box 16..31 x 16..31.
def glyphs():
    g = {}
    g["Line"] = lambda c: c.line(17, 30, 30, 17)
    g["Region"] = lambda c: c.poly([(17, 19), (30, 19), (30, 29), (17, 29)])
    g["Circle"] = lambda c: c.arc(24, 24, 6, 6, 0, 360)
    g["Arc"] = lambda c: c.arc(24, 27, 7, 7, 0, 180)
    g["PolyArc"] = lambda c: (c.arc(18, 29, 11, 11, 0, 90), c.line(18, 29, 29, 29), c.line(18, 29, 18, 18))
    g["Ellipse"] = lambda c: c.arc(24, 24, 7, 4, 0, 360)
    g["Triangle"] = lambda c: c.poly([(17, 30), (30, 30), (23, 18)])
    g["PolyLine"] = lambda c: c.poly([(17, 30), (21, 19), (25, 28), (30, 18)], closed=False)
    g["Polygon"] = lambda c: c.poly([(23, 17), (30, 22), (28, 30), (18, 30), (16, 22)])
    g["String"] = lambda c: (c.poly([(17, 30), (23, 17), (29, 30)], closed=False), c.line(20, 25, 26, 25))
    g["Dimension"] = lambda c: (c.line(17, 18, 17, 30), c.line(30, 18, 30, 30), c.line(17, 24, 30, 24),
                                c.line(17, 24, 20, 22), c.line(17, 24, 20, 26), c.line(30, 24, 27, 22),
                                c.line(30, 24, 27, 26))
    g["Drawer"] = lambda c: (c.line(17, 18, 24, 28), c.line(24, 28, 31, 28), c.line(17, 18, 17, 22),
                             c.line(17, 18, 21, 19))
    g["PictureFile"] = lambda c: (c.poly([(17, 18), (30, 18), (30, 30), (17, 30)]),
                                  c.poly([(18, 29), (22, 23), (25, 27), (27, 24), (29, 29)], closed=False))
    g["DBFile"] = lambda c: (c.arc(23, 19, 6, 2, 0, 360), c.arc(23, 29, 6, 2, 180, 360),
                             c.line(17, 19, 17, 29), c.line(29, 19, 29, 29))
    g["Paste"] = lambda c: (c.poly([(18, 19), (29, 19), (29, 31), (18, 31)]), c.poly([(21, 17), (26, 17), (26, 20), (21, 20)]),
                            c.line(20, 24, 27, 24), c.line(20, 27, 27, 27))
    g["Move"] = lambda c: (c.line(24, 17, 24, 31), c.line(17, 24, 31, 24), c.line(24, 17, 22, 19), c.line(24, 17, 26, 19),
                           c.line(24, 31, 22, 29), c.line(24, 31, 26, 29), c.line(17, 24, 19, 22), c.line(17, 24, 19, 26),
                           c.line(31, 24, 29, 22), c.line(31, 24, 29, 26))
    g["Rotate"] = lambda c: (c.arc(24, 24, 6, 6, 30, 330), c.line(29, 21, 30, 17), c.line(29, 21, 26, 18))
    g["Scale"] = lambda c: (c.poly([(17, 24), (24, 24), (24, 31), (17, 31)]), c.poly([(17, 17), (31, 17), (31, 31)], closed=False),
                            c.line(21, 27, 29, 19), c.line(29, 19, 26, 19), c.line(29, 19, 29, 22))
    g["Mirror"] = lambda c: (c.line(24, 16, 24, 31), c.poly([(22, 19), (22, 30), (16, 30)]), c.poly([(26, 19), (26, 30), (31, 30)]))
    g["ZoomUp"] = lambda c: (magnifier(c), c.line(20, 23, 26, 23), c.line(23, 20, 23, 26))
    g["ZoomDown"] = lambda c: (magnifier(c), c.line(20, 23, 26, 23))
    g["ZoomReturn"] = lambda c: (magnifier(c), c.line(20, 23, 26, 23), c.line(20, 23, 22, 21), c.line(20, 23, 22, 25))
    g["ZoomCenter"] = lambda c: (magnifier(c), c.dot(23, 23), c.dot(22, 23), c.dot(24, 23), c.dot(23, 22), c.dot(23, 24))
    g["ZoomAll"] = lambda c: (magnifier(c), c.poly([(20, 20), (26, 20), (26, 26), (20, 26)]))
    return g


def cur_bytes(rows, hot_x, hot_y):
    xor = b"".join(bytes(px) for row in reversed(rows) for px in row)
    mask_rows = []
    for row in reversed(rows):
        bits = 0
        for x, px in enumerate(row):
            if px[3] == 0:
                bits |= 1 << (31 - x)
        mask_rows.append(struct.pack(">I", bits))
    mask = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "CUR")
    os.makedirs(out, exist_ok=True)
    for name, draw in glyphs().items():
        c = Canvas()
        cross(c)
        draw(c)
        with open(os.path.join(out, name + ".cur"), "wb") as f:
            f.write(cur_bytes(c.pixels(), HOT, HOT))


if __name__ == "__main__":
    main()
