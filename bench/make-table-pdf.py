#!/usr/bin/env python3
"""Writes a table document for the spreadsheet benchmark: PAGES pages, each a ruled table of 40
rows and 6 columns (a name, a code, an amount with thousands separators and negatives in
parentheses, a currency amount, a percentage and a date), Helvetica text.
usage: make-table-pdf.py OUT [PAGES]"""
import sys

from pdfwriter import write_pdf


def page_content(page):
    xs = (40, 150, 250, 340, 430, 500)
    out = [b"0.5 w"]
    for row in range(41):
        y = 790 - 18 * row
        out.append(b"36 %d m 560 %d l S" % (y - 5, y - 5))
        cells = ((b"Name", b"Code", b"Amount", b"Price", b"Share", b"Date") if row == 0 else (
            b"Item %d-%d" % (page, row) if row % 2 else b"Part %c%c" % (65 + row % 26, 65 + page % 26),
            b"%03d" % (row * 7 % 1000),
            (b"(%s)" if row % 5 == 0 else b"%s") % "{:,.2f}".format(row * 1234.5 + page).encode(),
            ("$%.2f" % (row * 3.25)).encode(),
            ("%.1f%%" % (row * 1.7 % 100)).encode(),
            ("%02d/%02d/20%02d" % (1 + row % 28, 1 + page % 12, 10 + row % 20)).encode()))
        for x, text in zip(xs, cells):
            out.append(b"BT /F1 9 Tf %d %d Td (%s) Tj ET" % (x, y, text))
    return b"\n".join(out)


def main():
    out_path = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
               3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}
    kids = []
    number = 4
    for page in range(pages):
        content = page_content(page)
        objects[number] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                           b"/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % (number + 1))
        objects[number + 1] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)
        kids.append(b"%d 0 R" % number)
        number += 2
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    write_pdf(out_path, objects)


if __name__ == "__main__":
    main()
