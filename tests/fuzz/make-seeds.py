#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs (seeds/<target>/) and the inputs of faults found before
the replay folders existed (regressions/<target>/), next to this script. The files are kept in
the repository; run this again after changing it. It only writes the files it names, so inputs
saved by hand in regressions/ stay.

The targets that build a document (fuzz_page_draw, fuzz_function) read their input as parts
separated by the line "endobj"; a part "ENTRIES\\nstream\\nDATA" is a stream (see FuzzObjects.h).
"""
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SEP = b"\nendobj\n"


def pdf(bodies, trailer=b"/Root 1 0 R"):
    """A PDF file of the object bodies (numbered from 1) with a classic cross-reference table."""
    out = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for number, body in enumerate(bodies, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d " % (len(bodies) + 1) + trailer + b" >>\n"
    return out + b"startxref\n%d\n%%%%EOF\n" % xref


def stream(entries, data):
    return b"<< " + entries + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def one_page(content, page_entries=b"", more=()):
    return pdf([b"<< /Type /Catalog /Pages 2 0 R >>",
                b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] " + page_entries +
                b" /Contents 4 0 R >>",
                stream(b"", content), *more])


def parts(*items):
    return SEP.join(items)


TEXT = b"BT /F1 12 Tf 20 150 Td (Hello, world.) Tj 0 -14 Td [(Kern) -250 (ed)] TJ ET"
HELVETICA = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"


def xref_stream_pdf():
    """Objects in an object stream, found through a cross-reference stream."""
    head = b"%PDF-1.5\n"
    catalog = b"1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    pages = b"<< /Type /Pages /Kids [] /Count 0 >> "
    index = b"2 0 3 %d " % len(pages)
    packed = zlib.compress(index + pages + b"(in the stream)")
    objstm = (b"4 0 obj\n<< /Type /ObjStm /N 2 /First %d /Filter /FlateDecode /Length %d >>\n"
              b"stream\n" % (len(index), len(packed)) + packed + b"\nendstream\nendobj\n")
    body = head + catalog
    catalog_at = len(head)
    objstm_at = len(body)
    body += objstm
    xref_at = len(body)
    rows = [(0, 0, 255), (1, catalog_at, 0), (2, 4, 0), (2, 4, 1), (1, objstm_at, 0),
            (1, xref_at, 0)]
    table = b"".join(struct.pack(">BIH", *row) for row in rows)
    body += (b"5 0 obj\n<< /Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R /Length %d >>\nstream\n"
             % len(table) + table + b"\nendstream\nendobj\n")
    return body + b"startxref\n%d\n%%%%EOF\n" % xref_at


def jbig2_pattern_dictionary():
    """A page information segment and a pattern dictionary of 2752512 16 x 16 patterns: seven
    header bytes that once cost the decoder seconds and hundreds of megabytes."""
    def segment(number, kind, data):
        return struct.pack(">IBBBI", number, kind, 0, 1, len(data)) + data
    page = struct.pack(">IIIIBH", 399, 400, 0, 0, 0, 0)
    dictionary = bytes([0, 16, 16]) + struct.pack(">I", 2752512) + b"\xaa" * 16
    return segment(0, 48, page) + segment(1, 16, dictionary)


def xps_package(page_body, document_extra=b"", parts_extra=()):
    """A one-page XPS package (a ZIP archive) around a FixedPage body, written by zipfile."""
    import io
    import zipfile
    fixed = b"http://schemas.microsoft.com/xps/2005/06"
    members = [
        ("[Content_Types].xml",
         b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         b'<Default Extension="rels" '
         b'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         b'<Default Extension="fdseq" '
         b'ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/>'
         b'<Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/>'
         b'<Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/>'
         b'</Types>'),
        ("_rels/.rels",
         b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         b'<Relationship Id="R0" Target="/FixedDocSeq.fdseq" '
         b'Type="http://schemas.microsoft.com/xps/2005/06/fixedrepresentation"/></Relationships>'),
        ("FixedDocSeq.fdseq",
         b'<FixedDocumentSequence xmlns="' + fixed + b'">'
         b'<DocumentReference Source="/Documents/1/FixedDoc.fdoc"/></FixedDocumentSequence>'),
        ("Documents/1/FixedDoc.fdoc",
         b'<FixedDocument xmlns="' + fixed + b'"><PageContent Source="Pages/1.fpage">' +
         document_extra + b'</PageContent></FixedDocument>'),
        ("Documents/1/Pages/1.fpage",
         b'<FixedPage xmlns="' + fixed + b'" Width="400" Height="300" xml:lang="en-US">' +
         page_body + b'</FixedPage>'),
        *parts_extra,
    ]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            z.writestr(info, data, zipfile.ZIP_DEFLATED)
    return out.getvalue()


def bmp_2x2():
    """A 2 x 2 24-bit BMP: red, green, blue, white."""
    rows = b"\x00\x00\xff\x00\xff\x00" + b"\x00\x00" + b"\xff\x00\x00\xff\xff\xff" + b"\x00\x00"
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def tiff_pages(count):
    """An uncompressed 8 x 8 grey TIFF of `count` frames, little-endian."""
    out = bytearray(b"II*\x00" + struct.pack("<I", 0))
    previous_link = 4
    for frame in range(count):
        pixels = bytes(((x + y + frame * 3) * 16) % 256 for y in range(8) for x in range(8))
        data_at = len(out)
        out += pixels
        if len(out) % 2:
            out += b"\x00"
        ifd_at = len(out)
        struct.pack_into("<I", out, previous_link, ifd_at)
        entries = [(256, 3, 1, 8), (257, 3, 1, 8), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                   (273, 4, 1, data_at), (277, 3, 1, 1), (278, 3, 1, 8), (279, 4, 1, len(pixels))]
        out += struct.pack("<H", len(entries))
        for tag, kind, n, value in entries:
            out += struct.pack("<HHII", tag, kind, n, value)
        previous_link = len(out)
        out += struct.pack("<I", 0)
    return bytes(out)


def seeds():
    s = {}
    s["fuzz_open_document"] = {
        "one-page-text.pdf": one_page(TEXT, b"/Resources << /Font << /F1 5 0 R >> >>",
                                      [HELVETICA]),
        "flate-stream.pdf": one_page(b"", b"", [stream(b"/Filter /FlateDecode",
                                                       zlib.compress(b"0 0 m 10 10 l S" * 20))]),
        "xref-stream.pdf": xref_stream_pdf(),
        "filters.pdf": one_page(b"", b"", [
            stream(b"/Filter /ASCIIHexDecode", b"48656C6C6F>"),
            stream(b"/Filter /ASCII85Decode", b"87cURD]i,\"Ebo80~>"),
            stream(b"/Filter /RunLengthDecode", b"\x02abc\xfeZ\x80"),
            stream(b"/Filter [/ASCIIHexDecode /FlateDecode]",
                   zlib.compress(b"two filters").hex().encode() + b">"),
            stream(b"/Filter /LZWDecode", b"\x80\x0b\x60\x50\x22\x0c\x0c\x85\x01")]),
    }
    s["fuzz_navigation"] = {
        "outline-links-fields.pdf": pdf([
            b"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /AcroForm << /Fields [8 0 R] >> >>",
            b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [9 0 R 10 0 R] >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
            b"<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>",
            b"<< /Title (First) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /XYZ 0 200 0] >>",
            b"<< /Title <FEFF005300650063006F006E0064> /Parent 5 0 R /Prev 6 0 R "
            b"/A << /S /GoTo /D [4 0 R /Fit] >> >>",
            b"<< /FT /Tx /T (name) /V (value) /Kids [11 0 R] >>",
            b"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] "
            b"/A << /S /URI /URI (https://example.org/) >> >>",
            b"<< /Type /Annot /Subtype /Link /Rect [50 50 90 90] /Dest [4 0 R /XYZ null null 0] >>",
            b"<< /Parent 8 0 R /T (child) /FT /Btn /V /Off >>"]),
    }
    s["fuzz_content_stream"] = {
        "text.txt": TEXT + b" BT /F1 9 Tf 1 0 0 1 5 5 Tm 2 Tr 0.5 Tc 1 Tw 90 Tz 3 Ts (x) ' ET",
        "paths.txt": b"q 1 0 0 1 10 10 cm 0 0 m 50 0 l 50 50 25 75 0 50 c h f* Q "
                     b"2 w 1 J 1 j [3 1] 0 d 10 10 80 80 re W n 0.2 g 0.1 0.2 0.3 rg B",
        "inline-image.txt": b"q 20 0 0 20 0 0 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x00\xff\xff\x00 EI "
                            b"Q BI /W 1 /H 1 /IM true /F /AHx ID 80> EI",
        "marked-content.txt": b"/Span << /ActualText (fi) >> BDC (\\201) Tj EMC "
                              b"/OC /L1 BDC 0 0 1 1 re f EMC /P BMC /GS1 gs /Im1 Do EMC",
    }
    glyphs = b"".join(bytes([12 + i % 5, 0, i * 16 % 256, 40, 0, 96, 40, i % 3, 0, i % 2,
                             0, 0]) for i in range(40))
    rotated = b"".join(bytes([4 + i % 8, i, 0, 60, i * 7 % 256, 64, 32, 0, 0, 1, i % 8, 0xF5])
                       for i in range(24))
    s["fuzz_glyph_sink"] = {"line-of-words.bin": glyphs, "rotated-numbers.bin": rotated}
    type3 = (b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0]"
             b" /CharProcs << /a 8 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97"
             b" /LastChar 97 /Widths [10] >>")
    type0 = (b"<< /Type /Font /Subtype /Type0 /BaseFont /Stand /Encoding /Identity-H "
             b"/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Stand "
             b"/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
             b"/W [1 [500 600] 10 20 700] /DW 1000 >>] /ToUnicode 7 0 R >>")
    to_unicode = (b"\nstream\n1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                  b"1 beginbfrange <0001> <0010> <0041> endbfrange")
    s["fuzz_page_draw"] = {
        "text-fonts.txt": parts(
            b"BT /F0 10 Tf 10 180 Td (Plain) Tj /A 12 Tf 0 -20 Td (aa) Tj /B 9 Tf 0 -20 Td "
            b"<000100020003> Tj 3 Tr (clip) Tj ET",
            type3, type0, to_unicode, b"\nstream\n10 0 0 0 10 10 d1 0 0 10 10 re f"),
        "form-image.txt": parts(
            b"q 50 0 0 50 10 10 cm /B Do Q /A Do q 1 0 0 1 100 100 cm /A Do Q",
            b"/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject "
            b"<< /A 5 0 R /I 6 0 R >> >>\nstream\n0 0 50 50 re W n q 30 0 0 30 0 0 cm /I Do Q",
            b"/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 "
            b"/ColorSpace /DeviceRGB\nstream\n" + bytes(range(12))),
        "patterns-shadings.txt": parts(
            b"/Pattern cs /A scn 0 0 100 100 re f /B sh /C gs /D cs 0.5 sc 100 100 50 50 re f",
            b"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
            b"/Resources << >>\nstream\n0 0 5 5 re f",
            b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function "
            b"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>",
            b"<< /Type /ExtGState /LW 3 /CA 0.5 /ca 0.5 /BM /Multiply /SMask /None >>",
            b"[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
            b"/C1 [1 0 0 0] /N 1 >>]"),
        "marked-text-state.txt": parts(
            b"/Span << /ActualText (x) >> BDC BT /F0 8 Tf 2 Tc 120 Tz 4 TL T* (a) ' 1 2 (b) \" ET "
            b"EMC /OC /A BDC 5 5 m 20 20 l S EMC q 0 1 -1 0 150 0 cm BT /F0 20 Tf (up) Tj ET Q",
            b"<< /Type /OCG /Name (Layer) >>"),
    }
    s["fuzz_document_draw"] = {
        "text-link-outline.pdf": pdf([
            b"<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R >>",
            b"<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Rotate 90 "
            b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
            b"/Annots [<< /Type /Annot /Subtype /Link /Rect [10 140 120 160] "
            b"/Dest [8 0 R /XYZ 0 100 0] >>] >>",
            stream(b"", TEXT + b" [2 1] 0 d 10 10 m 190 10 l S"),
            HELVETICA,
            b"<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>",
            b"<< /Title (Second page) /Parent 6 0 R /Dest [8 0 R /Fit] >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 9 0 R "
            b"/Resources << /Font << /F1 5 0 R >> >> >>",
            stream(b"", b"BT /F1 10 Tf 0 1 -1 0 50 10 Tm (Turned) Tj ET")]),
        "glyphs-link.xps": xps_package(
            b'<Path Data="M 10,10 L 390,10 L 390,290 Z" Fill="#FF336699" '
            b'FixedPage.NavigateUri="http://example.org/"/>'
            b'<Canvas RenderTransform="0,1,-1,0,300,0" Name="Turned">'
            b'<Path Data="M 0,0 L 50,0 L 50,50 Z" Stroke="#FF000000" StrokeThickness="2" '
            b'FixedPage.NavigateUri="#Turned"/></Canvas>',
            b'<PageContent.LinkTargets><LinkTarget Name="Turned"/></PageContent.LinkTargets>'),
        "two-by-two.bmp": bmp_2x2(),
        "three-frames.tif": tiff_pages(3),
    }
    s["fuzz_cmap"] = {
        "encoding.txt": b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                        b"/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def\n"
                        b"2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                        b"1 begincidchar <41> 34 endcidchar\n"
                        b"2 begincidrange <8140> <817E> 633 <20> <7E> 1 endcidrange\n"
                        b"1 beginnotdefrange <00> <1F> 1 endnotdefrange\n"
                        b"endcmap CMapName currentdict /CMap defineresource pop end end\n"
                        b"\x41\x81\x41\x05",
        "tounicode.txt": b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                         b"2 beginbfchar <0001> <0066006C> <0002> <D83DDE00> endbfchar\n"
                         b"2 beginbfrange <0010> <0012> <0041> <0020> <0021> [<0058> <0059>]"
                         b" endbfrange\n\x00\x01\x00\x02\x00\x11\x00\x21",
        "usecmap.txt": b"/Identity-H usecmap\n1 begincidchar <0041> 7 endcidchar\n"
                       b"/Adobe-Identity-UCS2 usecmap 1 beginbfchar <0041> <0042> endbfchar AAB",
    }
    s["fuzz_function"] = {
        "type0-sampled.txt": b"/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1] "
                             b"/BitsPerSample 8 /Size [2 2] /Encode [0 1 0 1] /Decode [0 1 0 1]"
                             b"\nstream\n" + bytes([0, 64, 128, 255, 10, 20, 30, 40]),
        "type2-exponential.txt": b"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 2 >>",
        "type3-stitching.txt": parts(
            b"<< /FunctionType 3 /Domain [0 1] /Functions [4 0 R 5 0 R] /Bounds [0.5] "
            b"/Encode [0 1 1 0] >>",
            b"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>",
            b"/FunctionType 4 /Domain [0 1] /Range [0 1]\nstream\n{ dup mul }"),
        "type4-calculator.txt": b"/FunctionType 4 /Domain [-10 10 -10 10] /Range [-100 100 0 1]"
                                b"\nstream\n{ 2 copy gt { exch } if sub abs dup 1 lt "
                                b"{ 1 exch } { 0.5 mul 0 } ifelse 3 1 roll pop }",
    }
    s["fuzz_template"] = {
        "page-template.xml": b"<?xml version=\"1.0\"?>\n<pageTemplates>\n  <pageTemplate>\n"
                             b"    <pageNumber>2</pageNumber>\n    <selectionMode>3</selectionMode>\n"
                             b"    <leftLimit>10.5</leftLimit>\n    <rightLimit>200</rightLimit>\n"
                             b"    <lowerLimit>20</lowerLimit>\n    <upperLimit>300.25</upperLimit>\n"
                             b"    <coordinateConversionFactor>2</coordinateConversionFactor>\n"
                             b"  </pageTemplate>\n  <pageTemplate><selectionMode>1</selectionMode>"
                             b"</pageTemplate>\n</pageTemplates>\n",
        "excel-template.xml": b"<?xml version='1.0'?>\n<Template>\n\t<ExcelParams>\n"
                              b"\t\t<YHLine1>12</YHLine1>\n\t\t<YHLine2>12</YHLine2>\n"
                              b"\t\t<KVLines>3</KVLines>\n"
                              b"\t\t<XShiftEvenPages>0.000000</XShiftEvenPages>\n"
                              b"\t\t<aVLines>72 144 216 </aVLines>\n"
                              b"\t\t<aVLineTypes>D T N </aVLineTypes>\n"
                              b"\t\t<iVLinesSplit>0.000000</iVLinesSplit>\n"
                              b"\t\t<iKSpacesToCutTokens>1</iKSpacesToCutTokens>\n"
                              b"\t</ExcelParams>\n\t<Options>\n\t</Options>\n</Template>",
    }
    return s


def regressions():
    r = {}
    # Unclosed strings once made every object read on through the rest of the file: quadratic.
    unclosed = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [] /Count 0 >>"]
    unclosed += [b"<< /Kept %d /Open (no end >>" % i for i in range(200)] + [b"[ 1 ) ]"]
    r["fuzz_open_document"] = {
        "unclosed-strings-read-to-endobj.pdf": pdf(unclosed),
        "jbig2-pattern-dictionary-bound.pdf": one_page(
            b"q 100 0 0 100 0 0 cm /Im Do Q", b"/Resources << /XObject << /Im 5 0 R >> >>",
            [stream(b"/Type /XObject /Subtype /Image /Width 399 /Height 400 /BitsPerComponent 1 "
                    b"/ColorSpace /DeviceGray /Filter /JBIG2Decode", jbig2_pattern_dictionary())]),
    }
    return r


def write(root, tree):
    for target, files in tree.items():
        folder = HERE / root / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)


def main():
    write("seeds", seeds())
    write("regressions", regressions())
    return 0


if __name__ == "__main__":
    sys.exit(main())
