"""The one PDF writer of the benchmark generators: numbered object bodies in, a file with a
classic cross-reference table out."""


def write_pdf(path, objects):
    """objects: {number: body bytes}, numbered from 1 without gaps; object 1 is the catalog."""
    out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, objects[number])
    xref = len(out)
    size = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for number in range(1, size):
        out += b"%010d 00000 n \n" % offsets[number]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    with open(path, "wb") as f:
        f.write(out)


def stream(data, entries=b""):
    """A stream object body with its /Length."""
    return b"<< %s /Length %d >>\nstream\n%s\nendstream" % (entries, len(data), data)
