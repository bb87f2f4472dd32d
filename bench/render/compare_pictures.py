#!/usr/bin/env python3
"""Compares two folders of screenshots (8-bit RGB or RGBA PNGs of the same size, same names):
per picture, the largest and the mean difference of a channel in levels of 255, and how many
pixels differ by more than a few levels. Standard library only.

    compare_pictures.py BEFORE_DIR AFTER_DIR [--tolerance LEVELS]

Exits 1 when any picture differs anywhere by more than the tolerance (default 4 levels)."""
import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f'{path}: only 8-bit RGB or RGBA, not interlaced')
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    out = bytearray(height * stride)
    prior = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + prior[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + prior[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = prior[i]
                c = prior[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y * stride:(y + 1) * stride] = row
        prior = row
    return width, height, channels, out


def compare(a_path, b_path, tolerance):
    wa, ha, ca, a = read_png(a_path)
    wb, hb, cb, b = read_png(b_path)
    if (wa, ha) != (wb, hb):
        raise ValueError(f'{b_path}: {wb}x{hb}, not {wa}x{ha}')
    worst, total, over = 0, 0, 0
    for p in range(wa * ha):
        d = max(abs(a[p * ca + c] - b[p * cb + c]) for c in range(3))
        worst = max(worst, d)
        total += d
        over += d > tolerance
    return worst, total / (wa * ha), over


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('before')
    parser.add_argument('after')
    parser.add_argument('--tolerance', type=int, default=4)
    args = parser.parse_args()
    names = sorted(n for n in os.listdir(args.before) if n.endswith('.png'))
    failed = False
    print(f'{"picture":28} {"max":>4} {"mean":>7} {"pixels > " + str(args.tolerance):>12}')
    for name in names:
        other = os.path.join(args.after, name)
        if not os.path.exists(other):
            print(f'{name:28} missing after')
            failed = True
            continue
        worst, mean, over = compare(os.path.join(args.before, name), other, args.tolerance)
        failed |= over > 0
        print(f'{name:28} {worst:4d} {mean:7.3f} {over:12d}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
