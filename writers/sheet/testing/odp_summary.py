"""Summary of an OpenDocument presentation as outside readers see it, one fact a line.

zipfile and xmllint check the package: "first NAME METHOD" (the first entry and how it is
stored), "xml PART RC" (xmllint's exit code for each XML part), "unlisted PART" and "missing
PART" (parts the manifest does not list, entries it lists that are absent), "href HREF" for a
picture reference to no part. python3-odf then loads it: "page N text T pictures P fill NAME"
per slide, "unresolved ATTRIBUTE VALUE" for a style, master, layout, fill image or layer that
is named but not defined, "nested-span" for a span inside a span, "negative ATTRIBUTE VALUE"
for a negative length, "font FAMILY" for each text style's family, "frame-text TEXT" for the
text of each text frame (line ends as "\\n"), "size N WIDTH HEIGHT" for each page as its master
page's page layout gives it, and "loaded" at the end. Presentations and drawings (ODG) alike.
"""
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

from odf import teletype
from odf.opendocument import load
from odf.namespaces import DRAWNS, PRESENTATIONNS, STYLENS, TEXTNS, FONS, SVGNS, XLINKNS

path = sys.argv[1]
package = zipfile.ZipFile(path)
entries = package.infolist()
print("first", entries[0].filename, entries[0].compress_type)
names = {e.filename for e in entries}
for entry in entries:
    if entry.filename.endswith(".xml"):
        run = subprocess.run(["xmllint", "--noout", "-"], input=package.read(entry.filename),
                             capture_output=True)
        print("xml", entry.filename, run.returncode)
manifest = ET.fromstring(package.read("META-INF/manifest.xml"))
listed = {e.get("{urn:oasis:names:tc:opendocument:xmlns:manifest:1.0}full-path")
          for e in manifest}
for name in sorted(names - listed - {"mimetype", "META-INF/manifest.xml"}):
    print("unlisted", name)
for name in sorted(listed - names - {"/"}):
    print("missing", name)

doc = load(path)

def walk(node):
    yield node
    for child in node.childNodes:
        if child.nodeType == child.ELEMENT_NODE:
            yield from walk(child)

elements = list(walk(doc.topnode))
defined = set()
for e in elements:
    for key in ((STYLENS, "name"), (DRAWNS, "name")):
        if key in e.attributes and e.qname[1] not in ("page", "frame"):
            defined.add(e.attributes[key])
references = [(STYLENS, "parent-style-name"), (DRAWNS, "style-name"),
              (PRESENTATIONNS, "style-name"), (TEXTNS, "style-name"),
              (DRAWNS, "text-style-name"), (DRAWNS, "master-page-name"),
              (STYLENS, "page-layout-name"), (DRAWNS, "fill-image-name"), (DRAWNS, "layer")]
lengths = [(STYLENS, "line-height-at-least"), (SVGNS, "width"), (SVGNS, "height"),
           (DRAWNS, "fill-image-width"), (DRAWNS, "fill-image-height")]
for e in elements:
    for key in references:
        if key in e.attributes and e.attributes[key] not in defined:
            print("unresolved", key[1], e.attributes[key])
    for key in lengths:
        if key in e.attributes and e.attributes[key].startswith("-"):
            print("negative", key[1], e.attributes[key])
    if e.qname == (TEXTNS, "span") and any(
            c.nodeType == c.ELEMENT_NODE and c.qname == (TEXTNS, "span") for c in e.childNodes):
        print("nested-span")
    if (XLINKNS, "href") in e.attributes and e.attributes[(XLINKNS, "href")] not in names:
        print("href", e.attributes[(XLINKNS, "href")])

fills = {}
for e in elements:
    if e.qname == (STYLENS, "style") and (STYLENS, "name") in e.attributes:
        for c in e.childNodes:
            if c.nodeType == c.ELEMENT_NODE and c.qname == (STYLENS, "drawing-page-properties"):
                fills[e.attributes[(STYLENS, "name")]] = c.attributes.get(
                    (DRAWNS, "fill-image-name"), "none")
layouts = {}
masters = {}
for e in elements:
    if e.qname == (STYLENS, "page-layout"):
        for c in e.childNodes:
            if c.nodeType == c.ELEMENT_NODE and c.qname == (STYLENS, "page-layout-properties"):
                layouts[e.attributes[(STYLENS, "name")]] = (
                    c.attributes.get((FONS, "page-width"), "?"),
                    c.attributes.get((FONS, "page-height"), "?"))
    if e.qname == (STYLENS, "master-page"):
        masters[e.attributes[(STYLENS, "name")]] = e.attributes.get(
            (STYLENS, "page-layout-name"))
number = 0
for e in elements:
    if e.qname != (DRAWNS, "page"):
        continue
    number += 1
    frames = [f for f in walk(e) if f.qname == (DRAWNS, "frame")]
    text = sum(1 for f in frames if any(c.qname == (DRAWNS, "text-box") for c in walk(f)))
    pictures = sum(1 for f in frames if any(c.qname == (DRAWNS, "image") for c in walk(f)))
    print("page", number, "text", text, "pictures", pictures, "fill",
          fills.get(e.attributes.get((DRAWNS, "style-name")), "?"))
    width, height = layouts.get(masters.get(e.attributes.get((DRAWNS, "master-page-name"))),
                                ("?", "?"))
    print("size", number, width, height)
    for f in frames:
        for p in walk(f):
            if p.qname == (TEXTNS, "p"):
                print("frame-text", teletype.extractText(p).replace("\n", "\\n"))
for e in elements:
    if e.qname == (STYLENS, "text-properties") and (FONS, "font-family") in e.attributes:
        print("font", e.attributes[(FONS, "font-family")])
print("loaded")
