/*
 * Holds the Python program that drives LibreOffice over UNO, and hands it out as text. The script
 * keeps trying the named pipe until LibreOffice answers, prints "ready", and then reads requests
 * from standard input as JSON arrays, one a line. It replies to a request with one line, "ok" or
 * "error", a tab and the text. The open document is kept between requests, so "open" has to
 * succeed before "printer", "print" or "layout" can work. Layout records go to a file named in the
 * request, not into the reply.
 */
#include "creator/office/OfficeDriverScript.h"

namespace Vantrel::Office {

namespace {

// Everything up to the closing delimiter is Python source: a C++ comment placed inside would
// become part of the program, and the text must not contain the delimiter itself. Replies must
// stay on one line, so answer() turns newlines into spaces. "layout" creates its file with mode
// "x" and fails if the path exists. Writer positions come from a view of stacked pages: the gap is
// 284 * 127 / 72, about 501, so after a first page 29700 high the second starts at about 30201,
// which place() subtracts after adding the top margin.
constexpr std::string_view kScript = R"PY(import json
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def answer(text):
    sys.stdout.write(text.replace("\n", " ") + "\n")
    sys.stdout.flush()


def fail(text):
    answer("error\t" + text.replace("\t", " "))


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.1)


def printer_name(document):
    for p in document.getPrinter():
        if p.Name == "Name":
            return p.Value
    return ""


# Where the document's links, bookmarks, headings and comments stand on the printed pages,
# written as records of tab-separated fields (texts escaped: backslash, tab, line ends), one a
# line, positions in 1/100 mm from the top-left corner of the printed page:
#   L page left top right bottom target      one rectangle of a link's text
#   B index name page x y                    a bookmark (index from 1)
#   H index level title page x y             a heading paragraph
#   C page x y author text                   a comment's anchor
#   D index name page x y                    a cell that an internal link names ("#name")
#   S page width height                      a printed page's size
#   T seconds                                the time ran out: the records stop short
# Every count and text is bounded: the document is not ours.
MAX_ITEMS = 5000
MAX_LINES = 400
MAX_TEXT = 2000
MAX_PAGES = 20000
MAX_CELLS = 200000
# The view's gap between stacked pages (and its border), 284 twips.
PAGE_GAP = 284 * 127.0 / 72.0


def field(text):
    text = str(text)[:MAX_TEXT]
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\r", "\\r").replace("\n", "\\n"))


class Records:
    def __init__(self, out, seconds):
        self.out = out
        self.count = 0
        self.seconds = seconds
        self.deadline = time.monotonic() + seconds
        self.stopped = False

    def late(self):
        """True once the time for the records has run out (noted once in the records)."""
        if not self.stopped and time.monotonic() > self.deadline:
            self.stopped = True
            self.add("T", int(self.seconds))
        return self.stopped

    def add(self, *fields):
        if self.count >= MAX_ITEMS * 4:
            return
        self.count += 1
        self.out.write("\t".join(field(f) for f in fields) + "\n")


def num(value):
    return str(int(round(value)))


class WriterPages:
    """Page origins of the view's stacked pages: the view cursor's Y runs from the top margin of
    the first page down through every page and the gap after it; X from the left margin."""

    def __init__(self, document, cursor):
        styles = document.StyleFamilies.getByName("PageStyles")
        self.pages = []
        self.styles = []
        count = min(document.CurrentController.PageCount, MAX_PAGES)
        offset = 0.0
        for page in range(1, count + 1):
            cursor.jumpToPage(page)
            style = styles.getByName(cursor.PageStyleName)
            self.pages.append((offset, style.LeftMargin, style.TopMargin, style.Width,
                               style.Height))
            self.styles.append(cursor.PageStyleName)
            offset += style.Height + PAGE_GAP

    def place(self, page, point):
        """(page, x, y) on the printed page of a view cursor's position. The cursor's page is
        taken unless the position lies outside it (a header or footer text of another page
        answers the first page), when the page is the one the position falls on."""
        if page < 1 or page > len(self.pages):
            return None
        offset, left, top, width, height = self.pages[page - 1]
        y = point.Y + top - offset
        if not -PAGE_GAP <= y <= height + PAGE_GAP:
            for number, (offset, left, top, width, height) in enumerate(self.pages, 1):
                y = point.Y + top - offset
                if -PAGE_GAP / 2 <= y < height + PAGE_GAP / 2:
                    page = number
                    break
            else:
                return None
        return (page, point.X + left, y)

    def sizes(self, records):
        for page, (offset, left, top, width, height) in enumerate(self.pages, 1):
            records.add("S", page, width, height)


def walk_paragraphs(text, depth=0):
    """The paragraphs of a text and of the tables in it, in order."""
    if depth > 3:
        return
    items = text.createEnumeration()
    while items.hasMoreElements():
        item = items.nextElement()
        if item.supportsService("com.sun.star.text.Paragraph"):
            yield item
        elif item.supportsService("com.sun.star.text.TextTable"):
            for name in item.getCellNames()[:MAX_CELLS // 100]:
                yield from walk_paragraphs(item.getCellByName(name), depth + 1)


def link_ranges(paragraph):
    """(url, range) for each hyperlink of a paragraph: neighbouring portions of one URL join."""
    found = []
    portions = paragraph.createEnumeration()
    current_url, first, last = "", None, None
    while portions.hasMoreElements():
        portion = portions.nextElement()
        url = portion.HyperLinkURL if portion.TextPortionType == "Text" else ""
        if url and url == current_url:
            last = portion
            continue
        if current_url:
            found.append((current_url, first, last))
        current_url, first, last = url, portion, portion
    if current_url:
        found.append((current_url, first, last))
    for url, first, last in found:
        cursor = first.Text.createTextCursorByRange(first.getStart())
        cursor.gotoRange(last.getEnd(), True)
        yield url, cursor


def line_height(range_):
    """The rectangle's height: the font size, from the top of the line."""
    try:
        return float(range_.CharHeight) * 2540.0 / 72.0
    except Exception:
        return 420.0


def link_lines(cursor, pages, link):
    """The rectangles of a link's text, one per line it covers."""
    text = link.getText()
    end = link.getEnd()
    height = line_height(link)
    cursor.gotoRange(link.getStart(), False)
    rectangles = []
    for _ in range(MAX_LINES):
        page = cursor.Page
        start = cursor.Position
        at = cursor.getStart()
        cursor.gotoEndOfLine(False)
        line_end = cursor.getStart()
        if text.compareRegionStarts(end, line_end) > 0:
            cursor.gotoRange(end, False)
            right = cursor.Position.X
            last = True
        elif cursor.Position.Y == start.Y:
            # The paragraph's last line: its end stands on it, after the last character.
            right = cursor.Position.X
            last = text.compareRegionStarts(end, line_end) == 0
        else:
            # The end of a wrapped line shows as the start of the next: its last character's
            # left edge is the end of the words when that character is the space it broke at,
            # else the character is taken as wide as the one before it. The character is read
            # through the text: a view cursor's selection in a table's cell reads empty.
            cursor.goLeft(1, False)
            right = cursor.Position.X
            probe = text.createTextCursorByRange(cursor.getStart())
            probe.goRight(1, True)
            if probe.getString().strip():
                cursor.goLeft(1, False)
                right += right - cursor.Position.X
            last = text.compareRegionStarts(end, line_end) == 0
        corner = pages.place(page, start)
        if corner is not None and right > start.X:
            # The font's height, standing on the bottom of a line of 1.15 times it.
            page, x, y = corner
            rectangles.append((page, x, y + 0.15 * height, x + right - start.X,
                               y + 1.15 * height))
        if last:
            break
        cursor.gotoRange(line_end, False)
        if text.compareRegionStarts(at, line_end) <= 0:
            break  # the line did not move on
    return rectangles


def text_links(cursor, pages, text, records, numbers=None):
    """L records of the links in a text beside the body, where they print; `numbers`: the
    pages a header's or footer's text repeats on, at the same place, else its own page."""
    for paragraph in walk_paragraphs(text):
        if records.late():
            return
        for url, link in link_ranges(paragraph):
            for page, left, top, right, bottom in link_lines(cursor, pages, link):
                for number in numbers or (page,):
                    records.add("L", number, num(left), num(top), num(right), num(bottom), url)


def side_texts(document):
    """Footnotes, endnotes and text frames: texts whose links print where they stand."""
    for notes in (document.getFootnotes(), document.getEndnotes()):
        for index in range(min(notes.getCount(), MAX_ITEMS)):
            yield notes.getByIndex(index)
    frames = document.getTextFrames()
    for name in frames.getElementNames()[:MAX_ITEMS]:
        yield frames.getByName(name)


def page_texts(document, pages):
    """(text, pages) of the headers and footers of the page styles in use. A header shared by
    left, right and first pages repeats on every page of its style; the texts of one kind of
    page are placed on the page the view shows them on."""
    styles = document.StyleFamilies.getByName("PageStyles")
    for name in dict.fromkeys(pages.styles):
        style = styles.getByName(name)
        numbers = [n for n, used in enumerate(pages.styles, 1) if used == name]
        first_shared = True
        if style.getPropertySetInfo().hasPropertyByName("FirstIsShared"):
            first_shared = style.FirstIsShared
        for part in ("Header", "Footer"):
            if not style.getPropertyValue(part + "IsOn"):
                continue
            shared = style.getPropertyValue(part + "IsShared")
            if shared and first_shared:
                yield style.getPropertyValue(part + "Text"), numbers
                continue
            kinds = ("Text",) + (() if shared else ("TextLeft",)) + (
                () if first_shared else ("TextFirst",))
            for kind in kinds:
                if style.getPropertySetInfo().hasPropertyByName(part + kind):
                    yield style.getPropertyValue(part + kind), None


def picture_links(document, cursor, pages, records):
    """A linked picture that stands in a line as a character: one rectangle of the picture's
    size, its top-left corner where the view cursor stands before it (the line's top, which a
    picture taller than the line's text sets)."""
    from com.sun.star.text.TextContentAnchorType import AS_CHARACTER
    pictures = document.getGraphicObjects()
    for name in pictures.getElementNames()[:MAX_ITEMS]:
        if records.late():
            return
        picture = pictures.getByName(name)
        url = picture.HyperLinkURL
        if not url or picture.AnchorType != AS_CHARACTER:
            continue
        cursor.gotoRange(picture.getAnchor().getStart(), False)
        corner = pages.place(cursor.Page, cursor.Position)
        size = picture.Size
        if corner is not None and size.Width > 0 and size.Height > 0:
            page, x, y = corner
            records.add("L", page, num(x), num(y), num(x + size.Width), num(y + size.Height),
                        url)


def writer_layout(document, records):
    controller = document.getCurrentController()
    settings = controller.ViewSettings
    for name, value in (("ShowOnlineLayout", False), ("ViewLayoutColumns", 1),
                        ("ViewLayoutBookMode", False)):
        try:
            settings.setPropertyValue(name, value)
        except Exception:
            pass
    cursor = controller.ViewCursor
    pages = WriterPages(document, cursor)
    pages.sizes(records)

    def place(range_):
        cursor.gotoRange(range_.getStart(), False)
        return pages.place(cursor.Page, cursor.Position)

    links = 0
    headings = 0
    for index, paragraph in enumerate(walk_paragraphs(document.getText()), 1):
        if index > MAX_CELLS or records.late():
            break
        if links < MAX_ITEMS:
            for url, link in link_ranges(paragraph):
                links += 1
                for page, left, top, right, bottom in link_lines(cursor, pages, link):
                    records.add("L", page, num(left), num(top), num(right), num(bottom), url)
        level = paragraph.OutlineLevel if hasattr(paragraph, "OutlineLevel") else 0
        if level and 1 <= level <= 10 and headings < MAX_ITEMS:
            title = paragraph.getString().splitlines()
            point = place(paragraph)
            if title and title[0].strip() and point is not None:
                headings += 1
                records.add("H", index, level, title[0], point[0], num(point[1]),
                            num(point[2]))
    for text in side_texts(document):
        text_links(cursor, pages, text, records)
    for text, numbers in page_texts(document, pages):
        text_links(cursor, pages, text, records, numbers)
    picture_links(document, cursor, pages, records)
    bookmarks = document.getBookmarks()
    for index, name in enumerate(bookmarks.getElementNames()[:MAX_ITEMS], 1):
        if records.late():
            return
        point = place(bookmarks.getByName(name).getAnchor())
        if point is not None:
            records.add("B", index, name, point[0], num(point[1]), num(point[2]))
    fields = document.getTextFields().createEnumeration()
    comments = 0
    while fields.hasMoreElements() and comments < MAX_ITEMS and not records.late():
        item = fields.nextElement()
        if not item.supportsService("com.sun.star.text.TextField.Annotation"):
            continue
        comments += 1
        try:
            point = place(item.getAnchor())
        except Exception:
            continue
        if point is not None:
            records.add("C", point[0], num(point[1]), num(point[2]), item.Author, item.Content)


class SheetGrid:
    """The printed pages of one sheet: its page breaks, page order, margins and scale."""

    def __init__(self, document, sheet, first_page):
        self.sheet = sheet
        self.first_page = first_page
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.getRangeAddress()
        self.last_row, self.last_column = end.EndRow, end.EndColumn
        style = document.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        self.width, self.height = style.Width, style.Height
        self.left = style.LeftMargin
        self.right = style.RightMargin
        self.top = style.TopMargin + (style.HeaderHeight if style.HeaderIsOn else 0)
        self.scale = (style.PageScale or 100) / 100.0
        self.down_first = bool(style.PrintDownFirst)
        rows = [b.Position for b in sheet.getRowPageBreaks()
                if 0 < b.Position <= self.last_row][:MAX_PAGES]
        columns = [b.Position for b in sheet.getColumnPageBreaks()
                   if 0 < b.Position <= self.last_column][:MAX_PAGES]
        self.row_breaks = [0] + [sheet.getCellByPosition(0, r).Position.Y for r in rows]
        self.column_breaks = [0] + [sheet.getCellByPosition(c, 0).Position.X for c in columns]
        # Pages without content are not printed: the grid's pages are numbered without them
        # when that gives the count that LibreOffice prints.
        row_starts, column_starts = [0] + rows, [0] + columns
        row_ends = rows + [self.last_row + 1]
        column_ends = columns + [self.last_column + 1]
        from com.sun.star.sheet.CellFlags import VALUE, DATETIME, STRING, ANNOTATION, FORMULA
        filled = sheet.queryContentCells(VALUE | DATETIME | STRING | ANNOTATION | FORMULA)
        blocks = filled.getRangeAddresses()[:MAX_ITEMS]
        grid = []
        for r in range(len(row_starts)):
            for c in range(len(column_starts)):
                grid.append((r, c, any(
                    b.StartRow < row_ends[r] and b.EndRow >= row_starts[r] and
                    b.StartColumn < column_ends[c] and b.EndColumn >= column_starts[c]
                    for b in blocks)))
        if self.down_first:
            grid.sort(key=lambda g: (g[1], g[0]))
        try:
            printed = document.getRendererCount(sheet, ())
        except Exception:
            printed = -1
        skip = sum(1 for g in grid if g[2]) == printed
        self.numbers = {}
        number = 0
        for r, c, has in grid:
            if has or not skip:
                number += 1
                self.numbers[(r, c)] = number
        self.page_count = number

    def page_of(self, row, column):
        number = self.numbers.get((row, column))
        return self.first_page + number if number else 0

    @staticmethod
    def index(breaks, value):
        found = 0
        while found + 1 < len(breaks) and value >= breaks[found + 1]:
            found += 1
        return found

    def point(self, x, y):
        r, c = self.index(self.row_breaks, y), self.index(self.column_breaks, x)
        return (self.page_of(r, c), self.left + (x - self.column_breaks[c]) * self.scale,
                self.top + (y - self.row_breaks[r]) * self.scale)

    def rectangles(self, left, top, right, bottom):
        """The parts of a rectangle on the sheet on each printed page it covers. Rows end at
        a page break; text that runs over a column break is printed on both pages, up to the
        print area, so each page gets the whole width, cut at its print area's edges."""
        parts = []
        r1, r2 = self.index(self.row_breaks, top), self.index(self.row_breaks, bottom - 1)
        c1, c2 = self.index(self.column_breaks, left), self.index(self.column_breaks, right - 1)
        for r in range(r1, r2 + 1):
            for c in range(c1, c2 + 1):
                y0 = max(top, self.row_breaks[r])
                y1 = bottom if r == r2 else self.row_breaks[r + 1]
                bx, by = self.column_breaks[c], self.row_breaks[r]
                x0 = max(self.left, self.left + (left - bx) * self.scale)
                x1 = min(self.width - self.right, self.left + (right - bx) * self.scale)
                if x1 > x0:
                    parts.append((self.page_of(r, c), x0, self.top + (y0 - by) * self.scale,
                                  x1, self.top + (y1 - by) * self.scale))
        return parts


class TextWidths:
    """Widths of cell texts in 1/100 mm, measured with the cell's font on an off-screen device."""

    def __init__(self, context):
        toolkit = context.ServiceManager.createInstanceWithContext("com.sun.star.awt.Toolkit",
                                                                   context)
        self.device = toolkit.createScreenCompatibleDevice(10, 10)
        self.per_mm100 = self.device.Info.PixelPerMeterX / 100000.0

    def width(self, cell, text):
        from com.sun.star.awt import FontDescriptor
        descriptor = FontDescriptor()
        descriptor.Name = cell.CharFontName
        # Ten times the size in pixels, for precision; the width is divided back.
        descriptor.Height = max(1, min(30000, int(round(
            cell.CharHeight * 2540.0 / 72.0 * self.per_mm100 * 10))))
        descriptor.Weight = cell.CharWeight
        pixels = self.device.getFont(descriptor).getStringWidth(text[:MAX_TEXT])
        return pixels / self.per_mm100 / 10.0


def cell_text_extent(sheet, cell, widths, grid):
    """Left and right of a cell's text on the sheet, by its alignment, running over empty
    neighbours as the text does."""
    from com.sun.star.table.CellHoriJustify import RIGHT, CENTER
    position, size = cell.Position, cell.Size
    padding = margin(cell, "ParaRightMargin" if cell.HoriJustify == RIGHT else "ParaLeftMargin")
    try:
        width = widths.width(cell, cell.getString()) if widths else size.Width
    except Exception:
        width = size.Width
    justify = cell.HoriJustify
    if justify == RIGHT:
        right = position.X + size.Width - padding
        left = right - width
    elif justify == CENTER:
        left = position.X + (size.Width - width) / 2
        right = left + width
    else:
        left = position.X + padding
        right = left + width
    if right > position.X + size.Width or left < position.X:
        # Text runs over into neighbours only while they are empty.
        address = cell.getCellAddress()
        limit_right = position.X + size.Width
        column = address.Column + 1
        while right > limit_right and column <= min(grid.last_column + 64, 16383):
            neighbour = sheet.getCellByPosition(column, address.Row)
            if neighbour.getString():
                break
            limit_right += neighbour.Size.Width
            column += 1
        limit_left = position.X
        column = address.Column - 1
        while left < limit_left and column >= 0:
            neighbour = sheet.getCellByPosition(column, address.Row)
            if neighbour.getString():
                break
            limit_left -= neighbour.Size.Width
            column -= 1
        left, right = max(left, limit_left), min(right, limit_right)
    return left, right


def margin(cell, name):
    """The text's distance from one edge of its cell (a workbook saved by another program sets
    its own)."""
    try:
        return max(0, min(int(cell.getPropertyValue(name)), 2000))
    except Exception:
        return 35


def cell_text_lines(cell):
    """Top and bottom of a cell's text line on the sheet, by its vertical alignment."""
    from com.sun.star.table.CellVertJustify import TOP, CENTER
    top = cell.Position.Y + margin(cell, "ParaTopMargin")
    height = max(1, cell.Size.Height - margin(cell, "ParaTopMargin") -
                 margin(cell, "ParaBottomMargin"))
    try:
        text = min(height, float(cell.CharHeight) * 2540.0 / 72.0)
    except Exception:
        return top, top + height
    justify = cell.VertJustify
    if justify == TOP:
        return top, top + text
    if justify == CENTER:
        return top + (height - text) / 2, top + (height + text) / 2
    return top + height - text, top + height


def calc_layout(document, context, records, mode):
    from com.sun.star.sheet.CellFlags import STRING, FORMULA
    controller = document.getCurrentController()
    if mode == "active":
        sheets = [controller.getActiveSheet()]
    else:
        all_sheets = document.getSheets()
        sheets = [all_sheets.getByIndex(i) for i in range(min(all_sheets.getCount(), 1000))]
    try:
        widths = TextWidths(context)
    except Exception:
        widths = None
    first_page = 0
    items = 0
    grids = {}
    targets = []
    for sheet in sheets:
        if records.late():
            break
        grid = SheetGrid(document, sheet, first_page)
        grids[sheet.getName()] = grid
        first_page += grid.page_count
        cells = 0
        ranges = sheet.queryContentCells(STRING | FORMULA).getRangeAddresses()
        for address in ranges:
            for row in range(address.StartRow, address.EndRow + 1):
                for column in range(address.StartColumn, address.EndColumn + 1):
                    cells += 1
                    if cells > MAX_CELLS or items >= MAX_ITEMS or records.late():
                        break
                    cell = sheet.getCellByPosition(column, row)
                    fields = cell.getText().getTextFields().createEnumeration()
                    url = ""
                    while fields.hasMoreElements():
                        item = fields.nextElement()
                        if item.getPropertySetInfo().hasPropertyByName("URL") and item.URL:
                            url = item.URL
                            break
                    if not url:
                        continue
                    items += 1
                    if url.startswith("#") and url[1:] not in targets:
                        targets.append(url[1:])
                    left, right = cell_text_extent(sheet, cell, widths, grid)
                    top, bottom = cell_text_lines(cell)
                    for page, x0, y0, x1, y1 in grid.rectangles(left, top, right, bottom):
                        if page:
                            records.add("L", page, num(x0), num(y0), num(x1), num(y1), url)
        notes = sheet.getAnnotations()
        for index in range(min(notes.getCount(), MAX_ITEMS)):
            note = notes.getByIndex(index)
            at = note.getPosition()
            cell = sheet.getCellByPosition(at.Column, at.Row)
            page, x, y = grid.point(cell.Position.X, cell.Position.Y)
            if page:
                records.add("C", page, num(x), num(y), note.Author, note.getString())
        for page in range(grid.first_page + 1, grid.first_page + grid.page_count + 1):
            records.add("S", page, grid.width, grid.height)
    # Cells that internal links name, "Sheet.B7" (or "Sheet!B7"), on the printed sheets.
    for index, target in enumerate(targets[:MAX_ITEMS], 1):
        cut = max(target.rfind("."), target.rfind("!"))
        name = target[:cut].strip("$").strip("'") if cut > 0 else ""
        grid = grids.get(name)
        if grid is None:
            continue
        try:
            cell = grid.sheet.getCellRangeByName(target[cut + 1:])
        except Exception:
            continue
        page, x, y = grid.point(cell.Position.X, cell.Position.Y)
        if page:
            records.add("D", index, target, page, num(x), num(y))


def layout(document, context, path, mode, seconds):
    with open(path, "x", encoding="utf-8") as out:
        records = Records(out, max(1.0, min(float(seconds), 86400.0)))
        if document.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            calc_layout(document, context, records, mode)
        elif document.supportsService("com.sun.star.text.TextDocument"):
            writer_layout(document, records)


def main():
    context = connect(sys.argv[1])
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    answer("ready")
    document = None
    for line in sys.stdin:
        try:
            request = json.loads(line)
        except ValueError:
            fail("not a request")
            continue
        verb = request[0] if request else ""
        try:
            if verb == "open":
                props = [prop("Hidden", True), prop("ReadOnly", True),
                         prop("MacroExecutionMode", 0), prop("UpdateDocMode", 0)]
                if request[2]:
                    props.append(prop("Password", request[2]))
                document = desktop.loadComponentFromURL(
                    uno.systemPathToFileUrl(request[1]), "_blank", 0, tuple(props))
                if document is None:
                    fail("the document cannot be opened")
                else:
                    answer("ok")
            elif verb == "printer":
                end = time.monotonic() + float(request[2])
                while True:
                    document.setPrinter((prop("Name", request[1]),))
                    if printer_name(document) == request[1]:
                        answer("ok")
                        break
                    if time.monotonic() >= end:
                        fail("LibreOffice does not list the printer " + request[1])
                        break
                    time.sleep(0.2)
            elif verb == "print":
                options = [prop("Wait", True)]
                spreadsheet = document.supportsService("com.sun.star.sheet.SpreadsheetDocument")
                if spreadsheet and request[1] == "active":
                    options.append(
                        prop("Selection", document.getCurrentController().getActiveSheet()))
                elif spreadsheet:
                    # A workbook prints the sheets that are selected: all of them.
                    helper = context.ServiceManager.createInstanceWithContext(
                        "com.sun.star.frame.DispatchHelper", context)
                    helper.executeDispatch(document.getCurrentController().getFrame(),
                                           ".uno:TableSelectAll", "", 0, ())
                document.print(tuple(options))
                answer("ok")
            elif verb == "layout":
                layout(document, context, request[1], request[2], request[3])
                answer("ok")
            elif verb == "close":
                if document is not None:
                    document.close(True)
                    document = None
                answer("ok")
            elif verb == "quit":
                answer("ok")
                try:
                    desktop.terminate()
                except Exception:
                    pass
                return
            else:
                fail("unknown request " + verb)
        except Exception as error:
            fail(type(error).__name__ + ": " + str(error))


main()
)PY";

} // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller owns
// nothing. A change to the record fields or their order in the script needs the same change in
// ReadRecord of LayoutHBC.cpp, which drops records whose field count differs without a message.
// For example, an eighth field on an L record would make every link disappear, with no warning to
// show why.
std::string_view OfficeDriverScript() {
    // The length was found by counting up to the first null character, so the terminator is not
    // part of the view, and a null character inside the script would cut it short.
    return kScript;
}

} // namespace Vantrel::Office
