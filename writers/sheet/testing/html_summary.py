#!/usr/bin/env python3
"""Reads an HTML file with Python's own HTML parser and prints what a check needs, one item a
line: "word W" for every word of the text in document order (script, style and title contents left
out), "script SRC" (or "script inline"), "img SRC", "href HREF", "handler NAME" for every
on... attribute, "tag NAME" for every start tag, and "charset NAME" from a meta element."""
import html.parser
import sys


class Summary(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skip = 0
        self.text = []
        self.lines = []

    def handle_starttag(self, tag, attrs):
        values = dict(attrs)
        self.lines.append("tag " + tag)
        for name, _ in attrs:
            if name.lower().startswith("on"):
                self.lines.append("handler " + name)
        if tag == "script":
            self.lines.append("script " + (values.get("src") or "inline"))
        if tag in ("script", "style", "title"):
            self.skip += 1
        if tag == "img":
            self.lines.append("img " + (values.get("src") or ""))
        if tag == "a" or "href" in values:
            self.lines.append("href " + (values.get("href") or ""))
        if tag == "meta" and values.get("charset"):
            self.lines.append("charset " + values["charset"])
        if tag in ("div", "br", "p"):
            self.text.append(" ")

    def handle_endtag(self, tag):
        if tag in ("script", "style", "title") and self.skip > 0:
            self.skip -= 1
        if tag == "div":
            self.text.append(" ")

    def handle_data(self, data):
        if self.skip == 0:
            self.text.append(data)


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    parser = Summary()
    parser.feed(raw.decode("utf-8"))
    parser.close()
    out = sys.stdout
    for line in parser.lines:
        out.write(line.replace("\n", " ") + "\n")
    for word in "".join(parser.text).split():
        out.write("word " + word + "\n")


if __name__ == "__main__":
    main()
