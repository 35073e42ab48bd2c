#!/usr/bin/env python3
"""Writes a large PDF for the reader benchmark: PAGES pages, each with a Flate content stream
and a small Flate image, plus fonts and annotations, with a classic cross-reference table.
usage: make-large-pdf.py OUT [PAGES]"""
import sys
import zlib

from pdfwriter import write_pdf


def main():
    out_path = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    objects = {}
    objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[3] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    kids = []
    next_number = 4
    for page in range(pages):
        text = b"".join(
            b"BT /F1 10 Tf 40 %d Td (Page %d line %d: the quick brown fox jumps) Tj ET\n"
            % (800 - 12 * line, page, line)
            for line in range(60)
        )
        content = zlib.compress(text)
        pixels = zlib.compress(bytes((x * 7 + page) & 0xFF for x in range(64 * 64 * 3)))
        page_number, content_number, image_number, annot_number = range(next_number, next_number + 4)
        next_number += 4
        objects[content_number] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream" % (
            len(content), content)
        objects[image_number] = (
            b"<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB "
            b"/BitsPerComponent 8 /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream"
            % (len(pixels), pixels))
        objects[annot_number] = (
            b"<< /Type /Annot /Subtype /Link /Rect [40 40 200 60] /Border [0 0 0] "
            b"/A << /S /URI /URI (https://example.invalid/page/%d) >> >>" % page)
        objects[page_number] = (
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %d 0 R "
            b"/Resources << /Font << /F1 3 0 R >> /XObject << /Im0 %d 0 R >> >> "
            b"/Annots [%d 0 R] >>" % (content_number, image_number, annot_number))
        kids.append(b"%d 0 R" % page_number)
    objects[2] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(kids))

    write_pdf(out_path, objects)

if __name__ == "__main__":
    main()
