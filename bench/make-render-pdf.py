#!/usr/bin/env python3
"""Writes the render benchmark's inputs: KIND is "vector" (a few thousand stroked and filled
curves, rectangles, clips and nested states per page), "text" (60 lines of running text in the
standard fonts at three sizes per page) or "columns" (a heading over two columns of 55 lines).
usage: make-render-pdf.py KIND OUT PAGES"""
import random
import sys

from pdfwriter import stream, write_pdf

WORDS = ("layout reading order column table glyph width baseline kerning paragraph "
         "section header footer quarterly report figure caption margin").split()
FONTS = (b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
         b"/Encoding /WinAnsiEncoding >> /F2 << /Type /Font /Subtype /Type1 "
         b"/BaseFont /Times-Roman /Encoding /WinAnsiEncoding >> >> >>")


def vector_page(rnd):
    ops = []
    for i in range(1500):
        x, y = rnd.uniform(0, 612), rnd.uniform(0, 792)
        ops.append(f"{rnd.random():.3f} {rnd.random():.3f} {rnd.random():.3f} rg")
        ops.append(f"{rnd.random():.3f} {rnd.random():.3f} {rnd.random():.3f} RG "
                   f"{rnd.uniform(0.2, 3):.2f} w")
        ops.append(f"{x:.1f} {y:.1f} m {x+20:.1f} {y+40:.1f} {x+60:.1f} {y-30:.1f} "
                   f"{x+80:.1f} {y+10:.1f} c {x+40:.1f} {y+50:.1f} l h B")
        if i % 50 == 0:
            ops.append(f"q {x:.1f} {y:.1f} 120 90 re W n 0.5 0 0 0.5 {x:.1f} {y:.1f} cm")
            ops.append("0 0 200 200 re f* Q")
    return "\n".join(ops).encode()


def text_page(rnd):
    ops = ["BT"]
    y = 760
    for _ in range(60):
        font, size = rnd.choice([("/F1", 9), ("/F2", 10), ("/F1", 11)])
        text = " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(8, 14)))
        ops.append(f"{font} {size} Tf 1 0 0 1 40 {y} Tm ({text}) Tj")
        y -= 12.5
    ops.append("ET")
    return "\n".join(ops).encode()


def columns_page(rnd):
    """Two newspaper columns of 55 lines under a heading, as a journal page sets them."""
    ops = ["BT /F1 16 Tf 1 0 0 1 54 750 Tm (Quarterly report of the reading group) Tj"]
    for left in (54, 318):
        y = 720
        for _ in range(55):
            text = " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(4, 6)))
            ops.append(f"/F2 10 Tf 1 0 0 1 {left} {y} Tm ({text}) Tj")
            y -= 12
    ops.append("ET")
    return "\n".join(ops).encode()


def main():
    kind, out, pages = sys.argv[1], sys.argv[2], int(sys.argv[3])
    make_page, resources, rnd = {
        "vector": (vector_page, b"", random.Random(7)),
        "text": (text_page, b"/Resources " + FONTS, random.Random(11)),
        "columns": (columns_page, b"/Resources " + FONTS, random.Random(13)),
    }[kind]
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
    kids = []
    for i in range(pages):
        page, content = 3 + 2 * i, 4 + 2 * i
        objects[page] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] %s "
                         b"/Contents %d 0 R >>" % (resources, content))
        objects[content] = stream(make_page(rnd))
        kids.append(b"%d 0 R" % page)
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    write_pdf(out, objects)


if __name__ == "__main__":
    main()
