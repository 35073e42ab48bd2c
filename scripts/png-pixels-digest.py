#!/usr/bin/env python3
"""Prints the SHA-256 of a PNG's pixels (size, colour type, then the unfiltered rows), so that two
files that show the same picture compare equal whatever their encoder's filters and compression."""
import hashlib
import struct
import sys
import zlib


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        at = y * (stride + 1)
        kind = raw[at]
        line = bytearray(raw[at + 1 : at + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 0xFF
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return b"".join(rows)


def main():
    data = open(sys.argv[1], "rb").read()
    at, idat, header = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in (0, 2, 4, 6):
        sys.exit("png-pixels-digest: only 8-bit non-interlaced grey or RGB(A)")
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    pixels = unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    digest = hashlib.sha256(struct.pack(">IIB", width, height, colour) + pixels)
    print(digest.hexdigest())


main()
