#!/usr/bin/env python3
"""Draws the interface's pictures as PNG files (assets/textures/NAME.png).

Standard library only. Each picture is a few filled shapes, drawn at four times its size and
averaged down, so the edges are smooth; white and light shapes on a transparent ground, so a
scene can tint them with an image's colour.
  diamond   the diamond balance's icon: a cut gem, its facets in shades of the one colour
  lock      a padlock, shown on a character that is still for sale
  swipe     the stroke as the instructions show it: a fingertip on the screen with the ball
            above it and an arrow each way to aim

The output is byte-for-byte the same on every run: python3 tools/pictures/make_pictures.py [OUT]
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h * SS * SS)]

    def fill(self, inside, colour):
        """Paints every sample whose centre `inside(x, y)` holds (x, y in pixels, y down)."""
        r, g, b, a = colour
        W = self.w * SS
        for j in range(self.h * SS):
            y = (j + 0.5) / SS
            for i in range(W):
                x = (i + 0.5) / SS
                if inside(x, y):
                    p = self.px[j * W + i]
                    # "over" compositing of straight colours
                    out_a = a + p[3] * (1 - a)
                    if out_a > 0:
                        for k, c in enumerate((r, g, b)):
                            p[k] = (c * a + p[k] * p[3] * (1 - a)) / out_a
                    p[3] = out_a

    def png(self):
        W = self.w * SS
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                acc = [0.0] * 4
                for j in range(SS):
                    for i in range(SS):
                        p = self.px[(y * SS + j) * W + x * SS + i]
                        acc[0] += p[0] * p[3]
                        acc[1] += p[1] * p[3]
                        acc[2] += p[2] * p[3]
                        acc[3] += p[3]
                n = SS * SS
                a = acc[3] / n
                rgb = [acc[k] / acc[3] if acc[3] > 0 else 0 for k in range(3)]
                row += bytes(int(round(min(1, max(0, v)) * 255)) for v in rgb + [a])
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def polygon(points):
    def inside(x, y):
        n, c = len(points), False
        for k in range(n):
            (x0, y0), (x1, y1) = points[k], points[(k + 1) % n]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                c = not c
        return c
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def shade(v, a=1.0):
    return (v, v, v, a)


def diamond():
    c = Canvas(64, 64)
    top, girdle, tip = 12, 26, 58
    left, right, tl, tr = 4, 60, 18, 46
    # Crown facets, then the pavilion's, lighter toward the light from the top left.
    c.fill(polygon([(tl, top), (tr, top), (right, girdle), (left, girdle)]), shade(1.0))
    c.fill(polygon([(left, girdle), (tl, top), (24, girdle)]), shade(0.86))
    c.fill(polygon([(40, girdle), (tr, top), (right, girdle)]), shade(0.78))
    c.fill(polygon([(left, girdle), (32, girdle), (32, tip)]), shade(0.9))
    c.fill(polygon([(32, girdle), (right, girdle), (32, tip)]), shade(0.68))
    c.fill(polygon([(20, girdle), (44, girdle), (32, tip)]), shade(0.8))
    return c


def lock():
    # The shackle is the upper half of a ring, its legs going down into the body.
    c = Canvas(64, 64)
    c.fill(lambda x, y: y <= 30 and 12 * 12 <= (x - 32) ** 2 + (y - 28) ** 2 <= 19 * 19, shade(1.0))
    c.fill(lambda x, y: 28 <= y <= 34 and (13 <= x <= 20 or 44 <= x <= 51), shade(1.0))
    c.fill(rounded_rect(8, 30, 56, 61, 7), shade(1.0))
    c.fill(circle(32, 43, 5), shade(0.3))
    c.fill(polygon([(29.5, 44), (34.5, 44), (35.5, 54), (28.5, 54)]), shade(0.3))
    return c


def swipe():
    w, h = 320, 180
    c = Canvas(w, h)
    cx, cy = w / 2, 118
    # The ball, high above the finger, as the player sees it frozen in mid-air.
    c.fill(circle(cx, 34, 20), (0.86, 0.94, 0.3, 1))
    c.fill(lambda x, y: abs(math.hypot(x - cx + 30, y - 34) - 30) < 2.2 and math.hypot(x - cx, y - 34) < 20,
           (1, 1, 1, 1))
    # A double arrow: swipe sideways, either way.
    for side in (-1, 1):
        x0, x1 = cx + side * 44, cx + side * 130
        lo, hi = min(x0, x1), max(x0, x1)
        c.fill(lambda x, y, lo=lo, hi=hi: lo <= x <= hi and abs(y - cy) <= 7, shade(1.0, 0.95))
        tip = cx + side * 156
        c.fill(polygon([(tip, cy), (tip - side * 34, cy - 26), (tip - side * 34, cy + 26)]), shade(1.0, 0.95))
    # The fingertip pressing the screen: a soft halo, a ring and the touch.
    c.fill(circle(cx, cy, 38), shade(1.0, 0.25))
    c.fill(ring(cx, cy, 24, 30), shade(1.0))
    c.fill(circle(cx, cy, 17), shade(1.0))
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "textures")
    os.makedirs(out, exist_ok=True)
    for name, make in (("diamond", diamond), ("lock", lock), ("swipe", swipe)):
        data = make().png()
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(data)
        print(f"{name}.png  {len(data)} bytes")


if __name__ == "__main__":
    main()
