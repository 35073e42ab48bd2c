#!/usr/bin/env python3
"""Writes the image-heavy input of the convert benchmark: PAGES pages, each with a heading, a
paragraph of running text and four photographs (800 x 600 JPEG, drawn smaller) beside it, a
catalogue's page. Each page has images of its own, so nothing is shared between pages.
usage: make-image-pdf.py OUT PAGES"""
import io
import random
import sys

from PIL import Image, ImageDraw

from pdfwriter import stream, write_pdf

WORDS = ("layout reading order column table glyph width baseline kerning paragraph "
         "section header footer quarterly report figure caption margin").split()
FONTS = (b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
         b"/Encoding /WinAnsiEncoding >> >> /XObject << %s >> >>")
PLACES = ((54, 430, 240, 180), (318, 430, 240, 180), (54, 200, 240, 180), (318, 200, 240, 180))


def photograph(rnd):
    image = Image.new("RGB", (800, 600), tuple(rnd.randrange(256) for _ in range(3)))
    draw = ImageDraw.Draw(image)
    for _ in range(60):
        x, y = rnd.randrange(800), rnd.randrange(600)
        draw.ellipse((x, y, x + rnd.randrange(20, 200), y + rnd.randrange(20, 200)),
                     fill=tuple(rnd.randrange(256) for _ in range(3)))
    out = io.BytesIO()
    image.save(out, "JPEG", quality=85)
    return out.getvalue()


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    rnd = random.Random(17)
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
    kids = []
    number = 3
    for _ in range(pages):
        names = []
        for k in range(len(PLACES)):
            objects[number] = stream(photograph(rnd),
                                     b"/Type /XObject /Subtype /Image /Width 800 /Height 600 "
                                     b"/ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                     b"/Filter /DCTDecode")
            names.append(b"/Im%d %d 0 R" % (k, number))
            number += 1
        ops = ["BT /F1 16 Tf 1 0 0 1 54 740 Tm (Catalogue of the garden collection) Tj"]
        y = 715
        for _ in range(18):
            text = " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(10, 14)))
            ops.append(f"/F1 10 Tf 1 0 0 1 54 {y} Tm ({text}) Tj")
            y -= 14
        ops.append("ET")
        for k, (x, y, w, h) in enumerate(PLACES):
            ops.append(f"q {w} 0 0 {h} {x} {y} cm /Im{k} Do Q")
        content = number
        objects[content] = stream("\n".join(ops).encode())
        page = number + 1
        objects[page] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources "
                         + FONTS % b" ".join(names) + b" /Contents %d 0 R >>" % content)
        kids.append(b"%d 0 R" % page)
        number += 2
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    write_pdf(out, objects)


if __name__ == "__main__":
    main()
