#!/usr/bin/env python3
"""Writes the C++ source of the process-wide glyph-name tables.

Inputs are packaged data, never typed-in lists:
  * ghostscript's Resource/Init folder: gs_agl.ps (the Adobe Glyph List, first value of a
    doubly listed name kept) and the encoding vectors gs_std_e.ps (Standard), gs_il1_e.ps
    (ISO Latin-1, which the others splice from), gs_mro_e.ps (MacRoman), gs_wan_e.ps (WinAnsi),
    gs_mex_e.ps (MacExpert), gs_sym_e.ps (Symbol built-in);
  * the metrics D050000L.afm of fonts-urw-base35: the dingbat face's built-in codes;
  * X11's encodings folder (xfonts-encodings): adobe-dingbats.enc.gz, the dingbat codes'
    Unicode values;
  * Python's unicodedata, for names that are spelled out from Unicode character names
    (Arabic presentation forms, double-struck, script and black-letter capitals, barred letters).

Every table is laid out the way S_GlyphNameTable expects: {".notdef", 0} first, the names that
share a first byte in one group followed by {null, 1}, and {null, 0} at the end.

Usage: GenerateGlyphTables.py --gs-init DIR --x11-encodings DIR --dingbats-afm FILE --output FILE
"""

import argparse
import gzip
import pathlib
import re
import sys
import unicodedata

TABLES = [
    # (enum name, C++ array name)
    ("AdobeGlyphList", "kAdobeGlyphList"),
    ("ZapfDingbatsToUnicode", "kZapfDingbatsToUnicode"),
    ("SymbolToPrivateUse", "kSymbolToPrivateUse"),
    ("ExtraNames", "kExtraNames"),
    ("MathAlternates", "kMathAlternates"),
    ("Standard", "kStandard"),
    ("MacRoman", "kMacRoman"),
    ("WinAnsi", "kWinAnsi"),
    ("MacExpert", "kMacExpert"),
    ("ZapfDingbatsCodes", "kZapfDingbatsCodes"),
    ("ZapfDingbatsMacCodes", "kZapfDingbatsMacCodes"),
    ("SymbolCodes", "kSymbolCodes"),
    ("MacOsRoman", "kMacOsRoman"),
]

NAME_RE = re.compile(r"^[A-Za-z0-9._]{1,63}$")


def fail(message):
    sys.exit("GenerateGlyphTables: " + message)


def strip_ps_comments(text):
    return "\n".join(line.split("%", 1)[0] for line in text.splitlines())


def read_adobe_glyph_list(init_dir):
    text = strip_ps_comments((init_dir / "gs_agl.ps").read_text(encoding="latin-1"))
    start = text.find("/AdobeGlyphList mark")
    end = text.find(".dicttomark", start)
    if start < 0 or end < 0:
        fail("gs_agl.ps has no AdobeGlyphList dictionary")
    pairs = []
    seen = set()
    for match in re.finditer(r"/([A-Za-z0-9._]+)\s+16#([0-9A-Fa-f]{1,4})\b", text[start:end]):
        name, value = match.group(1), int(match.group(2), 16)
        if name in seen:
            continue
        seen.add(name)
        pairs.append((name, value))
    return pairs


def read_encoding_vector(init_dir, file_name, known):
    """Runs the little PostScript that builds an encoding vector: literal names, and
    'Encoding start count getinterval aload pop' splices from an encoding read before."""
    text = strip_ps_comments((init_dir / file_name).read_text(encoding="latin-1"))
    match = re.search(r"^/(\w+Encoding)\s*$", text, re.MULTILINE)
    if not match:
        fail(file_name + " defines no encoding vector")
    tokens = text[match.end():].split()
    names = []
    i = 0
    while i < len(tokens) and len(names) < 256:
        token = tokens[i]
        if token.startswith("/"):
            names.append(token[1:])
            i += 1
            continue
        if token in known and tokens[i + 3:i + 6] == ["getinterval", "aload", "pop"]:
            first, count = int(tokens[i + 1]), int(tokens[i + 2])
            names.extend(known[token][first:first + count])
            i += 6
            continue
        i += 1
    if len(names) != 256:
        fail("%s gives %d codes, not 256" % (file_name, len(names)))
    return match.group(1), names


def read_x11_unicode(enc_dir, file_name):
    """Code to Unicode from an X11 encoding file. A private-use value whose comment is a Unicode
    character name becomes that character: the file predates the characters' standard codes."""
    unicode = {}
    section = None
    with gzip.open(enc_dir / file_name, "rt", encoding="latin-1") as handle:
        for raw in handle:
            line, _, comment = raw.partition("#")
            line = line.split()
            if not line:
                continue
            if line[0] == "STARTMAPPING":
                section = line[1]
            elif line[0] == "ENDMAPPING":
                section = None
            elif section == "unicode" and len(line) == 2 and line[0].startswith("0x"):
                value = int(line[1], 16)
                if 0xE000 <= value <= 0xF8FF:
                    named = unicodedata.lookup(comment.strip()) if comment.strip() else ""
                    value = ord(named) if named else value
                unicode[int(line[0], 16)] = value
    return unicode


def read_afm_codes(afm_path):
    codes = []
    for line in afm_path.read_text(encoding="latin-1").splitlines():
        match = re.match(r"^C\s+(\d+)\s*;.*\bN\s+([A-Za-z0-9._]+)\s*;", line)
        if match:
            codes.append((match.group(2), int(match.group(1))))
    return codes


def code_pairs(vector, skip=lambda code, name: False):
    return [(name, code) for code, name in enumerate(vector)
            if name != ".notdef" and not skip(code, name)]


def winansi_pairs(vector):
    # The vector repeats "bullet" on every unused code; only 0x95 is the real bullet (the font
    # manager fills the unused codes itself). Codes 160 and 173 are named as the characters they
    # are in the code page rather than as second copies of space and hyphen.
    renamed = {160: "nbspace", 173: "softhyphen"}
    vector = [renamed.get(code, name) for code, name in enumerate(vector)]
    return code_pairs(vector, lambda code, name: name == "bullet" and code != 0x95)


def macroman_pairs(vector):
    vector = list(vector)
    vector[202] = "nbspace"
    return code_pairs(vector)


# The Mac OS Roman character set differs from PDF's MacRomanEncoding: Euro replaced currency at
# 219 in Mac OS 8.5, code 202 is a plain space there, and the mathematical symbols that
# MacRomanEncoding leaves out keep their character-set positions.
MAC_OS_ROMAN_ADDITIONS = [
    ("Delta", 198), ("Omega", 189), ("apple", 240), ("approxequal", 197), ("greaterequal", 179),
    ("infinity", 176), ("integral", 186), ("lessequal", 178), ("lozenge", 215),
    ("notequal", 173), ("partialdiff", 182), ("pi", 185), ("product", 184), ("radical", 195),
    ("summation", 183),
]


def mac_os_roman_pairs(vector):
    vector = list(vector)
    vector[219] = "Euro"
    vector[202] = ".notdef"
    for name, code in MAC_OS_ROMAN_ADDITIONS:
        if vector[code] != ".notdef":
            fail("Mac OS Roman addition %s collides at %d" % (name, code))
        vector[code] = name
    return code_pairs(vector)


def unicode_spelled_names():
    """Names that TeX and Arabic fonts use, spelled from the Unicode character names."""
    forms = ("ISOLATED", "FINAL", "INITIAL", "MEDIAL")
    styles = {"DOUBLE-STRUCK": "bb", "SCRIPT": "script", "BLACK-LETTER": "frak"}
    pairs = []
    for code in range(0x20, 0x10000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        uname = unicodedata.name(chr(code), "")
        words = uname.split()
        if len(words) >= 4 and words[:2] == ["ARABIC", "LETTER"] and words[-1] == "FORM" \
                and words[-2] in forms and (0xFB50 <= code <= 0xFDFF or 0xFE70 <= code <= 0xFEFF):
            stem = "".join(w.lower() for w in words[2:-2] if w not in ("WITH", "AND", "ABOVE"))
            pairs.append((stem + words[-2].lower(), code))
        elif len(words) == 3 and words[0] in styles and words[1] in ("CAPITAL", "SMALL") \
                and len(words[2]) == 1:
            letter = words[2] if words[1] == "CAPITAL" else words[2].lower()
            pairs.append((letter + styles[words[0]], code))
        elif len(words) == 6 and words[0] == "LATIN" and words[1] in ("CAPITAL", "SMALL") \
                and words[2] == "LETTER" and words[4:] == ["WITH", "STROKE"] and len(words[3]) == 1:
            letter = words[3] if words[1] == "CAPITAL" else words[3].lower()
            pairs.append((letter + "bar", code))
    return pairs


# Names that TeX fonts use and no character name spells: the script small o of the Computer
# Modern math italic ("0script") and the joiners of Arabic typesetting.
EXTRA_ALIASES = [("0script", 0x2134), ("zerojoin", 0x200D), ("zeronojoin", 0x200C)]


def extra_names(agl_names):
    seen = set(agl_names)
    pairs = []
    for name, code in EXTRA_ALIASES + unicode_spelled_names():
        if name in seen or not NAME_RE.match(name):
            continue
        seen.add(name)
        pairs.append((name, code))
    return pairs


# Math extension fonts draw big delimiters from size variants and pieces that have no character
# of their own; each gets a private-use value, in this order from U+E000, so that text extraction
# can tell them apart from the base character.
MATH_PIECES_FIRST = ["arrowvertexdbl", "arrowvertex", "arrowtp", "arrowbt"]
MATH_DELIMITERS = [
    0x0028, 0x0029, 0x005B, 0x005D, 0x007B, 0x007D, 0x2329, 0x232A, 0x002F, 0x005C,
    0x007C, 0x2016, 0x2308, 0x2309, 0x230A, 0x230B, 0x221A,
]
MATH_ALTERNATE_COUNT = 4
MATH_PIECES_LAST = [
    "vextendsingle", "vextenddouble", "bracelefttp", "braceleftmid", "braceleftbt",
    "bracerighttp", "bracerightmid", "bracerightbt", "braceex", "parenlefttp", "parenleftex",
    "parenleftbt", "parenrighttp", "parenrightex", "parenrightbt", "bracketlefttp",
    "bracketleftex", "bracketleftbt", "bracketrighttp", "bracketrightex", "bracketrightbt",
    "radicalvertex", "radicaltp", "radicalbt",
]
MATH_PLAIN = [("bullet", 0x2022), ("fraction", 0x2044)]


def math_alternates():
    pairs = [("uni%04X" % code, code) for code in MATH_DELIMITERS] + MATH_PLAIN
    value = 0xE000
    for name in MATH_PIECES_FIRST:
        pairs.append((name, value))
        value += 1
    for code in MATH_DELIMITERS:
        for alt in range(1, MATH_ALTERNATE_COUNT + 1):
            pairs.append(("uni%04X.alt%d" % (code, alt), value))
            value += 1
    for name in MATH_PIECES_LAST:
        pairs.append((name, value))
        value += 1
    return pairs


def dingbat_tables(enc_dir, afm_path):
    # The built-in codes come from the metrics of the substitute dingbat face itself, which
    # also names the ornamental brackets at 128 to 141 that older lists leave out.
    codes = read_afm_codes(afm_path)
    unicode = read_x11_unicode(enc_dir, "adobe-dingbats.enc.gz")
    missing = [name for name, code in codes if code not in unicode]
    if missing:
        fail("adobe-dingbats.enc.gz lacks Unicode values for " + " ".join(missing))
    to_unicode = [(name, unicode[code]) for name, code in codes]
    # The substitute face's Unicode charmap places every glyph at its built-in code, so the
    # values that charmap needs are the built-in codes themselves.
    return codes, to_unicode, list(codes)


def grouped(pairs):
    """Orders by first byte (stable inside a group) and inserts the separators."""
    names = set()
    groups = {}
    for name, value in pairs:
        if name == ".notdef" or name in names:
            continue
        if not NAME_RE.match(name) or not 0 <= value <= 0xFFFF:
            fail("bad pair %r %r" % (name, value))
        names.add(name)
        groups.setdefault(ord(name[0]), []).append((name, value))
    out = [(".notdef", 0), (None, 1)]
    for first in sorted(groups):
        out.extend(groups[first])
        out.append((None, 1))
    out.append((None, 0))
    return out


def emit(tables, output):
    lines = [
        "// Generated by pdf/render/fonts/GenerateGlyphTables.py from packaged glyph lists.",
        "// Do not edit; change the generator.",
        '#include "pdf/render/fonts/GlyphNameTables.h"',
        "",
        "namespace Vantrel::QST {",
        "namespace {",
    ]
    for (enum_name, array_name) in TABLES:
        lines.append("constexpr S_GlyphNamePair %s[] = {" % array_name)
        for name, value in tables[enum_name]:
            text = "nullptr" if name is None else '"%s"' % name
            lines.append("    {%s, 0x%04X}," % (text, value))
        lines.append("};")
    lines += ["} // namespace", "",
              "std::span<const S_GlyphNamePair> GlyphNamePairs(GlyphNameTableId id) noexcept {",
              "    switch (id) {"]
    for (enum_name, array_name) in TABLES:
        lines.append("    case GlyphNameTableId::%s:" % enum_name)
        lines.append("        return %s;" % array_name)
    lines += ["    }", "    return {};", "}", "", "} // namespace Vantrel::QST", ""]
    text = "\n".join(lines)
    output.parent.mkdir(parents=True, exist_ok=True)
    if not output.exists() or output.read_text() != text:
        output.write_text(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gs-init", required=True, type=pathlib.Path)
    parser.add_argument("--x11-encodings", required=True, type=pathlib.Path)
    parser.add_argument("--dingbats-afm", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--counts", action="store_true", help="print the size of every table")
    args = parser.parse_args()

    known = {}
    for file_name in ["gs_std_e.ps", "gs_il1_e.ps", "gs_mro_e.ps", "gs_wan_e.ps", "gs_mex_e.ps",
                      "gs_sym_e.ps"]:
        name, vector = read_encoding_vector(args.gs_init, file_name, known)
        known[name] = vector
    agl = read_adobe_glyph_list(args.gs_init)
    symbol = code_pairs(known["SymbolEncoding"])
    dingbat_codes, dingbat_unicode, dingbat_mac = dingbat_tables(args.x11_encodings, args.dingbats_afm)
    raw = {
        "AdobeGlyphList": agl,
        "ZapfDingbatsToUnicode": dingbat_unicode,
        "SymbolToPrivateUse": [(name, 0xF000 + code) for name, code in symbol],
        "ExtraNames": extra_names(name for name, _ in agl),
        "MathAlternates": math_alternates(),
        "Standard": code_pairs(known["StandardEncoding"]),
        "MacRoman": macroman_pairs(known["MacRomanEncoding"]),
        "WinAnsi": winansi_pairs(known["WinAnsiEncoding"]),
        "MacExpert": code_pairs(known["MacExpertEncoding"]),
        "ZapfDingbatsCodes": dingbat_codes,
        "ZapfDingbatsMacCodes": dingbat_mac,
        "SymbolCodes": symbol,
        "MacOsRoman": mac_os_roman_pairs(known["MacRomanEncoding"]),
    }
    tables = {key: grouped(pairs) for key, pairs in raw.items()}
    if args.counts:
        for key, table in tables.items():
            print(key, sum(1 for name, _ in table if name) - 1)
    emit(tables, args.output)


if __name__ == "__main__":
    main()
