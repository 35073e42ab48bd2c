#!/usr/bin/env python3
"""Writes a document of scanned pages for the memory benchmark: PAGES letter pages, each one
greyscale JPEG of the whole page at 150 dpi (1275 x 1650) showing lines of dark blocks, as a
scanner makes them. Each page has its own picture.
usage: make-scan-pdf.py OUT PAGES"""
import io
import random
import sys

from PIL import Image, ImageDraw

from pdfwriter import stream, write_pdf


def scan(rnd):
    image = Image.new("L", (1275, 1650), 244)
    draw = ImageDraw.Draw(image)
    y = 120
    while y < 1500:
        x = 110
        while x < 1150:
            w = rnd.randrange(20, 90)
            draw.rectangle((x, y, x + w, y + 22), fill=rnd.randrange(10, 60))
            x += w + 14
        y += 40
    out = io.BytesIO()
    image.save(out, "JPEG", quality=75)
    return out.getvalue()


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    rnd = random.Random(23)
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
    kids = []
    number = 3
    for _ in range(pages):
        objects[number] = stream(scan(rnd), b"/Type /XObject /Subtype /Image /Width 1275 "
                                 b"/Height 1650 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                 b"/Filter /DCTDecode")
        objects[number + 1] = stream(b"q 612 0 0 792 0 0 cm /Im0 Do Q")
        objects[number + 2] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                               b"/Resources << /XObject << /Im0 %d 0 R >> >> /Contents %d 0 R >>"
                               % (number, number + 1))
        kids.append(b"%d 0 R" % (number + 2))
        number += 3
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    write_pdf(out, objects)


if __name__ == "__main__":
    main()
