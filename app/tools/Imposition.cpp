/*
 * Lays the pages of a document out on larger sheets, as a folded booklet or as a handout grid.
 * ImposeDocument asks the layout for the sheet count, puts that many blank sheets in front of the
 * old pages, then captures the old pages one by one and draws each into the cells NextPlacement
 * returns. The base class works out the cell size from the printable area its subclass reports. A
 * booklet computes each cell from the placing number alone, while a handout advances a cursor, so
 * its placements must be requested once each and in order.
 */
#include "app/tools/Imposition.h"

#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

namespace {

// Rounds up for a of 0 or more: CeilDiv(10, 4) is 13 / 4 = 3. A divisor of 0 or less gives 0,
// which ImposeDocument treats as nothing to do.
int CeilDiv(long long a, long long b) {
    return b <= 0 ? 0 : static_cast<int>((a + b - 1) / b);
}

// A centre target: a circle of radius len / 4 with a horizontal and a vertical line of length
// len through its centre.
void Target(PdfEditLibrary& library, double x, double y, double len) {
    library.DrawCircle(x, y, len / 4, 0);
    library.DrawLine(x - len / 2, y, x + len / 2, y);
    library.DrawLine(x, y - len / 2, x, y + len / 2);
}

// The marks surround the whole cell, not the page drawn in it: the caller passes the size from
// CellContentSize, which may be larger than what FitProportionally left in the cell.
void DrawPrinterMarks(PdfEditLibrary& library,
                      const S_ImposeSettings& s,
                      const S_Cell& cell,
                      double contentWidth,
                      double contentHeight) {
    if (s.marks == 0) {
        return;
    }
    library.SetLineWidth(s.lineWidth);
    // Red is the lowest byte of the colour; each byte is scaled to 0..1 for the library.
    library.SetLineColor((s.markColour & 0xFF) / 255.0, (s.markColour >> 8 & 0xFF) / 255.0,
                         (s.markColour >> 16 & 0xFF) / 255.0);
    const double l = cell.left;
    const double t = cell.top;
    const double r = l + contentWidth;
    const double b = t + contentHeight;
    const double x = s.markOffsetX;
    const double y = s.markOffsetY;
    const double len = s.lineLength;
    // Mode 1 draws these corner lines and goes on to the centre targets, mode 2 stops after the
    // corners, and mode 3 skips straight to the targets.
    if (s.marks == 1 || s.marks == 2) {
        library.DrawLine(l - x - len, t, l - x, t);
        library.DrawLine(l, t - y - len, l, t - y);
        library.DrawLine(r + x, t, r + x + len, t);
        library.DrawLine(r, t - y - len, r, t - y);
        library.DrawLine(l - x - len, b, l - x, b);
        library.DrawLine(l, b + y, l, b + y + len);
        library.DrawLine(r + x, b, r + x + len, b);
        library.DrawLine(r, b + y, r, b + y + len);
        if (s.marks == 2) {
            return;
        }
    }
    const double xc = (l + r) / 2;
    const double yc = (t + b) / 2;
    Target(library, xc, t - y - len / 2, len);
    Target(library, xc, b + y + len / 2, len);
    // The right half of a booklet sheet also puts targets on the sheet's middle line, so they are
    // drawn once per sheet side and not by both halves. Neither half gets a side target towards
    // the fold; a handout cell, with half 0, gets both.
    if (cell.half == 2) {
        Target(library, s.sheetWidth / 2, t - y - len / 2, len);
        Target(library, s.sheetWidth / 2, b + y + len / 2, len);
    } else {
        Target(library, l - x - len / 2, yc, len);
    }
    if (cell.half != 1) {
        Target(library, r + x + len / 2, yc, len);
    }
}

} // namespace

// With the default booklet settings the printable area is 11 - 0.5 - 0.5 = 10 wide and 8.5 - 0.5 =
// 8 high, so each of the two cells is 5 by 8.
std::pair<double, double> C_ImposeLayout::CellContentSize(double w0, double h0) const {
    switch (settings.scaleMode) {
    case 1:
        return {w0, h0};
    case 2:
        return {settings.scaleWidth, settings.scaleHeight};
    default: {
        double w = settings.sheetWidth;
        double h = settings.sheetHeight;
        ShrinkToPrintable(w, h);
        return {w / Columns(), h / Rows()};
    }
    }
}

// Shrinks one side only and leaves the top-left corner in place. A page of 8.5 by 11 in a cell of
// 5 by 8 would need a width of 6.18, so the width stays 5 and the height becomes 6.47. A page
// without a size leaves the cell as it is.
void C_ImposeLayout::FitProportionally(S_Cell& cell, double w0, double h0) const {
    if (settings.scaleMode == 1 || !settings.proportional || w0 <= 0 || h0 <= 0) {
        return;
    }
    const double fitted = cell.height * w0 / h0;
    if (fitted <= cell.width) {
        cell.width = fitted;
    } else {
        cell.height = cell.width * h0 / w0;
    }
}

// Counts sides, not leaves: four pages fill the two sides of one leaf. With 20 pages and three
// leaves per fold, filled folds give 6 * 2 = 12 sides, otherwise 2 * 5 = 10.
int C_BookletLayout::SheetCount(int pages) const {
    if (booklet.binding == 1 && booklet.fillUpLastFold) {
        const int d = std::max(1, booklet.sheetsPerFold);
        return 2 * d * CeilDiv(pages, 4LL * d);
    }
    return 2 * CeilDiv(pages, 4);
}

void C_BookletLayout::ShrinkToPrintable(double& width, double& height) const {
    // One gutter on each side of the fold, hence two.
    width -= 2 * settings.gutter;
    width -= 2 * settings.marginSides;
    height -= 2 * settings.marginEdges;
}

// Odd pages go on the right half and even pages on the left. The page order runs up through the
// sides and then back down: of 8 pages on 4 sides, page 5 shares side 4 with page 4, and page 8
// shares side 1 with page 1.
std::pair<int, int> C_BookletLayout::MapPageToSheet(int n, int pages) const {
    const int half = n % 2 == 1 ? 2 : 1;
    if (booklet.binding != 1) {
        const int s = SheetCount(pages);
        return {n <= s ? n : 2 * s - n + 1, half};
    }
    const int d = std::max(1, booklet.sheetsPerFold);
    const int e = 4 * d;
    // The last fold is folded on only as many leaves as it needs. For page 16 of 20 with folds of
    // 12, ePrime is 8, before is 12 and q is 4, which gives side 4 + 12 / 2 = 10.
    if (!booklet.fillUpLastFold && (n - 1) / e == (pages - 1) / e) {
        const int ePrime = ((pages - 1) % e) + 1;
        const int before = pages - ePrime;
        const int sPrime = CeilDiv(ePrime, 4);
        const int q = n - before;
        return {(q <= 2 * sPrime ? q : 4 * sPrime - q + 1) + before / 2, half};
    }
    // Place within a full fold: with d = 3, page 12 has f = 12, past the middle, so it returns to
    // side 1 beside page 1.
    const int f = ((n - 1) % e) + 1;
    return {(f <= 2 * d ? f : e - f + 1) + 2 * d * ((n - 1) / e), half};
}

S_Cell C_BookletLayout::NextPlacement(int g, int pages, double w0, double h0) {
    const auto [sheet, half] = MapPageToSheet(g, pages);
    const auto [cw, ch] = CellContentSize(w0, h0);
    S_Cell cell;
    cell.sheet = sheet;
    cell.half = half;
    cell.top = settings.marginEdges;
    // Creep pushes the halves apart, the left one to the left and the right one to the right.
    // Without it the default right cell starts at 0.5 + 5 + 0.25 = 5.75, one gutter past the
    // middle of the sheet.
    cell.left = (2 * settings.gutter + cw) * (half - 1) + settings.marginSides +
                (half == 1 ? -booklet.creep : booklet.creep);
    cell.width = cw;
    cell.height = ch;
    FitProportionally(cell, w0, h0);
    return cell;
}

// Front and back rounds up to whole pairs, so each front has its back. The products are taken in
// 64 bits, as copies times pages can exceed an int.
int C_HandoutLayout::SheetCount(int pages) const {
    const long long cells = static_cast<long long>(handout.rows) * handout.columns;
    const long long placed = static_cast<long long>(handout.copies) * pages;
    return handout.doubleSided == 1 ? 2 * CeilDiv(placed, 2 * cells) : CeilDiv(placed, cells);
}

void C_HandoutLayout::ShrinkToPrintable(double& width, double& height) const {
    width -= (handout.columns - 1) * handout.horizontalSpacing;
    height -= (handout.rows - 1) * handout.verticalSpacing;
    if (handout.gutterPosition == 2 || handout.gutterPosition == 4) {
        height -= settings.gutter;
    } else if (handout.gutterPosition == 1 || handout.gutterPosition == 3) {
        width -= settings.gutter;
    }
    width -= 2 * settings.marginSides;
    height -= 2 * settings.marginEdges;
}

// Returns the cursor's cell and then moves the cursor on. With front and back, every second call
// instead returns the stored mirror, with the column counted from the other side, and leaves the
// cursor alone.
C_HandoutLayout::S_Slot C_HandoutLayout::NextCell(int pages) {
    if (backPending) {
        backPending = false;
        return back;
    }
    const S_Slot slot = cursor;
    const bool frontAndBack = handout.doubleSided == 1;
    if (frontAndBack) {
        back = {slot.sheet + 1, handout.columns - slot.column + 1, slot.row};
        backPending = true;
    }
    // The cursor stays on fronts, so it steps over the back sheet in between.
    const int step = frontAndBack ? 2 : 1;
    switch (handout.ordering) {
    case 0:
        if (++cursor.column > handout.columns) {
            cursor.column = 1;
            if (++cursor.row > handout.rows) {
                cursor.row = 1;
                cursor.sheet += step;
            }
        }
        break;
    case 1:
        if (++cursor.row > handout.rows) {
            cursor.row = 1;
            if (++cursor.column > handout.columns) {
                cursor.column = 1;
                cursor.sheet += step;
            }
        }
        break;
    default: {
        // Stacking runs through the sheets before it moves to the next cell, so cut piles lie in
        // page order: with 3 sheets, pages 1 to 3 take the first cell and page 4 the second cell
        // of sheet 1.
        const int sheets = SheetCount(pages);
        cursor.sheet += step;
        const bool within = frontAndBack ? cursor.sheet < sheets : cursor.sheet <= sheets;
        if (!within) {
            cursor.sheet = 1;
            if (++cursor.column > handout.columns) {
                cursor.column = 1;
                ++cursor.row;
            }
        }
        break;
    }
    }
    return slot;
}

// The placing number is ignored, since the position comes from the cursor; each call uses up one
// cell.
S_Cell C_HandoutLayout::NextPlacement(int /*g*/, int pages, double w0, double h0) {
    const S_Slot slot = NextCell(pages);
    const auto [cw, ch] = CellContentSize(w0, h0);
    S_Cell cell;
    cell.sheet = slot.sheet;
    cell.top = (handout.verticalSpacing + ch) * (slot.row - 1) + settings.marginEdges;
    cell.left = (handout.horizontalSpacing + cw) * (slot.column - 1) + settings.marginSides;
    const bool evenSheet = slot.sheet % 2 == 0;
    const bool gutterOnly = handout.doubleSided == 2;
    // With "gutter only" a left or right gutter changes sides on even sheets. A bottom gutter
    // needs no shift, because ShrinkToPrintable has already taken it off the height.
    switch (handout.gutterPosition) {
    case 1:
        if (!(evenSheet && gutterOnly)) {
            cell.left += settings.gutter;
        }
        break;
    case 2:
        cell.top += settings.gutter;
        break;
    case 3:
        if (evenSheet && gutterOnly) {
            cell.left += settings.gutter;
        }
        break;
    default:
        break;
    }
    cell.width = cw;
    cell.height = ch;
    FitProportionally(cell, w0, h0);
    return cell;
}

std::u16string ImposeDocument(PdfEditLibrary& library, int id, C_ImposeLayout& layout) {
    if (library.SelectDocument(id) == 0) {
        return u"The document is not open in the PDF editing library.";
    }
    const S_ImposeSettings& s = layout.Settings();
    // The library's own unit and origin are kept, and each return from here on puts them back.
    const int unit = static_cast<int>(library.Unit());
    const int origin = static_cast<int>(library.CoordinateOrigin());
    library.SetMeasurementUnit(s.unit);
    library.SetOrigin(1);
    const auto restore = [&] {
        library.SetMeasurementUnit(unit);
        library.SetOrigin(origin);
    };
    const int pages = library.PageCount();
    const int sheets = layout.SheetCount(pages);
    if (pages <= 0 || sheets <= 0) {
        restore();
        return {};
    }
    if (sheets > kMaxSheets || layout.Copies() < 1 ||
        static_cast<long long>(layout.Copies()) * pages > 100LL * kMaxSheets) {
        restore();
        return u"The document would need too many sheets.";
    }
    // The error text is read before restore, so no other library call comes between the failure
    // and its message.
    const auto fail = [&](std::u16string_view what) {
        std::u16string reason(what);
        reason.append(u": ").append(Platform::Utf8ToUtf16Replacing(library.LastError()));
        restore();
        return reason;
    };
    if (library.InsertPages(1, sheets) == 0) {
        return fail(u"The sheets cannot be made");
    }
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        library.SelectPage(sheet);
        library.SetPageDimensions(s.sheetWidth, s.sheetHeight);
    }
    int g = 1;
    for (int n = 0; n < pages; ++n) {
        // Each capture takes the page out, so the next old page is always the one after the
        // sheets.
        if (library.SelectPage(sheets + 1) == 0) {
            return fail(u"A page cannot be read");
        }
        // The size must be read before the capture takes the page out and before a crop box is
        // set.
        const double h0 = library.PageHeight();
        const double w0 = library.PageWidth();
        int capture = 0;
        switch (s.bleedMode) {
        case 1:
            capture = library.CapturePageWithBox(sheets + 1, 1);
            break;
        case 2:
            library.SetCropBox(s.bleedSides, s.bleedEdges, w0 - 2 * s.bleedSides,
                               w0 > 0 ? h0 - 2 * s.bleedEdges : 0);
            capture = library.CapturePageWithBox(sheets + 1, 1);
            break;
        default:
            capture = library.CapturePage(sheets + 1);
            break;
        }
        if (capture == 0) {
            return fail(u"A page cannot be placed");
        }
        // All copies of a page get consecutive placings from a single capture: with 2 copies, page
        // 1 takes g 1 and 2, page 2 takes 3 and 4.
        for (int copy = 0; copy < layout.Copies(); ++copy, ++g) {
            const S_Cell cell = layout.NextPlacement(g, pages, w0, h0);
            if (cell.sheet < 1 || cell.sheet > sheets) {
                continue;
            }
            library.SelectPage(cell.sheet);
            library.DrawCapturedPage(capture, cell.left, cell.top, cell.width, cell.height);
            const auto [cw, ch] = layout.CellContentSize(w0, h0);
            DrawPrinterMarks(library, s, cell, cw, ch);
        }
    }
    restore();
    return {};
}

} // namespace Vantrel::QST
