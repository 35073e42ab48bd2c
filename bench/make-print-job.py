#!/usr/bin/env python3
"""Writes a PostScript program of PAGES Letter pages, each with a heading, 40 lines of running
text in two base-14 fonts and two pictures (a colour and a grey ramp drawn from data in the
file), for Ghostscript's ps2write to turn into a print job.
usage: make-print-job.py OUT.ps PAGES"""
import sys

out, pages = sys.argv[1], int(sys.argv[2])
with open(out, "w") as f:
    f.write("%!PS-Adobe-3.0\n%%Pages: {}\n%%EndComments\n".format(pages))
    f.write("<< /PageSize [612 792] >> setpagedevice\n")
    for page in range(1, pages + 1):
        f.write("%%Page: {0} {0}\n".format(page))
        f.write("/Helvetica-Bold findfont 18 scalefont setfont 72 730 moveto "
                "(Chapter {} of the benchmark job) show\n".format(page))
        for line in range(40):
            font = "Times-Roman" if line % 3 else "Helvetica"
            f.write("/{} findfont 10 scalefont setfont 72 {} moveto (Line {} on page {}: the "
                    "quick brown fox jumps over the lazy dog again and again.) show\n"
                    .format(font, 700 - line * 12, line, page))
        size = 96
        colour = "".join("{:02x}{:02x}{:02x}".format((x * 7 + page) % 256, (y * 5) % 256,
                                                     (x * y + page) % 256)
                         for y in range(size) for x in range(size))
        f.write("gsave 330 40 translate 200 150 scale {0} {0} 8 [{0} 0 0 {0} 0 0] "
                "currentfile /ASCIIHexDecode filter false 3 colorimage\n{1}>\ngrestore\n"
                .format(size, colour))
        grey = "".join("{:02x}".format((x * 3 + y * 2 + page) % 256)
                       for y in range(size) for x in range(size))
        f.write("gsave 72 40 translate 200 150 scale {0} {0} 8 [{0} 0 0 {0} 0 0] "
                "currentfile /ASCIIHexDecode filter image\n{1}>\ngrestore\n".format(size, grey))
        f.write("showpage\n")
    f.write("%%EOF\n")
