#!/usr/bin/env python3
"""Writes COUNT small text documents of one to ten pages each (the page count cycling through
1..10, so the set holds 5.5 pages a file on average) into FOLDER, as a batch of everyday files:
a heading, a few paragraphs and a small table of figures on each page.
usage: make-batch-pdfs.py FOLDER COUNT"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pdfwriter import stream, write_pdf  # noqa: E402

WORDS = ("account balance report quarter margin sales region north south east west total "
         "review budget figure income cost plan target result growth market share price").split()


def page_content(rng, number, title):
    lines = [b"BT /F2 18 Tf 72 740 Td (%s, page %d) Tj ET" % (title.encode(), number)]
    y = 700
    for _ in range(6):
        text = " ".join(rng.choice(WORDS) for _ in range(12))
        lines.append(b"BT /F1 11 Tf 72 %d Td (%s) Tj ET" % (y, text.encode()))
        y -= 16
    y -= 20
    for row in range(8):
        x = 72
        for column in range(4):
            cell = rng.choice(WORDS) if column == 0 else "%d.%02d" % (rng.randint(1, 9999),
                                                                        rng.randint(0, 99))
            lines.append(b"BT /F1 10 Tf %d %d Td (%s) Tj ET" % (x, y, cell.encode()))
            x += 120
        y -= 14
    return b"\n".join(lines)


def write_document(path, pages, rng, title):
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
               3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
               4: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"}
    kids = []
    for n in range(1, pages + 1):
        page, content = 3 + 2 * n, 4 + 2 * n
        objects[page] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                         b"/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents %d 0 R >>"
                         % content)
        objects[content] = stream(page_content(rng, n, title))
        kids.append(b"%d 0 R" % page)
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), pages)
    write_pdf(path, objects)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(41)
    for i in range(count):
        title = "report-%03d" % (i + 1)
        write_document(os.path.join(folder, title + ".pdf"), i % 10 + 1, rng, title)


if __name__ == "__main__":
    main()
