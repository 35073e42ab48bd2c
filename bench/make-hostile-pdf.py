#!/usr/bin/env python3
"""The heavy and hostile one-page files of bench/hostile-pages.sh, each with a line of text:
  clip   a clip path of POINTS points (85,000 by default) and PATHS filled paths under it (2,000)
  fills  COUNT small filled rectangles (1,000,000), a "re f" each
  bomb   a Flate content stream of blanks that inflates to GIB gibibytes (10) before its text
  saves  COUNT "q" (25,000,000) before its text
usage: make-hostile-pdf.py KIND OUT.pdf [N [M]]"""
import math
import sys
import zlib

from pdfwriter import stream, write_pdf

TEXT = b"BT /F1 12 Tf 72 72 Td (hostile page) Tj ET\n"


def clip_content(points, paths):
    lines = []
    # A star-like polygon round the page's middle, so the clip is no rectangle.
    for i in range(points):
        a = 2 * math.pi * i / points
        r = 250 + 40 * math.sin(37 * a)
        lines.append(b"%.2f %.2f %s" % (306 + r * math.cos(a), 396 + r * math.sin(a),
                                         b"m" if i == 0 else b"l"))
    body = b"\n".join(lines) + b"\nh W n\n"
    for j in range(paths):
        x, y = 60 + (j * 7) % 480, 100 + (j * 13) % 600
        body += b"0.%d g %d %d m %d %d l %d %d l h f\n" % (j % 10, x, y, x + 20, y, x + 10, y + 15)
    return body + TEXT


def fills_content(count):
    side = int(math.ceil(math.sqrt(count)))
    parts = []
    for i in range(count):
        x, y = i % side, i // side
        parts.append(b"%.2f %.2f 0.3 0.3 re f" % (20 + x * 0.55, 20 + y * 0.7))
    return b"\n".join(parts) + b"\n" + TEXT


def bomb_stream(gib):
    """Deflated blanks, made in pieces so that the generator stays small too."""
    packer = zlib.compressobj(9)
    blank = b" " * (1 << 24)
    out = []
    for _ in range(gib * 64):
        out.append(packer.compress(blank))
    out.append(packer.compress(TEXT))
    out.append(packer.flush())
    return b"".join(out)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    numbers = [int(v) for v in sys.argv[3:]]
    entries = b""
    if kind == "clip":
        data = clip_content(*(numbers or [85000, 2000]))
    elif kind == "fills":
        data = fills_content(*(numbers or [1000000]))
    elif kind == "bomb":
        data = bomb_stream(*(numbers or [10]))
        entries = b"/Filter /FlateDecode"
    elif kind == "saves":
        data = b"q\n" * (numbers[0] if numbers else 25000000) + TEXT
    else:
        raise SystemExit("unknown kind " + kind)
    write_pdf(path, {
        1: b"<< /Type /Catalog /Pages 2 0 R >>",
        2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R"
           b" >> >> /Contents 4 0 R >>",
        4: stream(data, entries),
        5: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    })


if __name__ == "__main__":
    main()
