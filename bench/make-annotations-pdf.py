#!/usr/bin/env python3
"""Writes the annotation benchmark's input: PAGES pages of a few lines of text, the last of
which also carries LINKS link annotations (a grid of small rectangles over its text; every
tenth one a web address, the others a destination on page 1), each its own object of about 80
bytes with its cross-reference entry, as generators of indexes and reports write them.
usage: make-annotations-pdf.py OUT [LINKS] [PAGES]"""
import sys

from pdfwriter import stream, write_pdf

FONT = b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"


def page_text(page):
    lines = b"".join(b"(Page %d line %d of the annotation benchmark) Tj T*\n" % (page, line)
                     for line in range(40))
    return b"BT /F1 10 Tf 12 TL 40 780 Td\n%sET" % lines


def link(index, first_page):
    x = 40 + (index % 50) * 10
    y = 300 + (index // 50) % 480
    rect = b"/Rect[%d %d %d %d]" % (x, y, x + 8, y + 8)
    if index % 10 == 0:
        return b"<</Subtype/Link%s/A<</S/URI/URI(https://example.invalid/%d)>>>>" % (rect, index)
    return b"<</Subtype/Link%s/Dest[%d 0 R/Fit]>>" % (rect, first_page)


def main():
    out_path = sys.argv[1]
    links = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    pages = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
    page_numbers = [3 + 2 * page for page in range(pages)]
    first_annotation = 3 + 2 * pages
    annotations = range(first_annotation, first_annotation + links)
    for page, number in enumerate(page_numbers):
        objects[number + 1] = stream(page_text(page + 1))
        annots = b""
        if page == pages - 1:
            annots = b" /Annots [%s]" % b" ".join(b"%d 0 R" % n for n in annotations)
        objects[number] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                           b"/Resources %s /Contents %d 0 R%s >>" % (FONT, number + 1, annots))
    for index, number in enumerate(annotations):
        objects[number] = link(index, page_numbers[0])
    kids = b" ".join(b"%d 0 R" % n for n in page_numbers)
    objects[2] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, kids)
    write_pdf(out_path, objects)


if __name__ == "__main__":
    main()
