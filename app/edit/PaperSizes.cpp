/*
 * Holds the fixed table of paper sizes, looks sizes up by row and unit, and fills a combo box from
 * the table. The row number ties these together: items are added in table order, so the index
 * chosen in the box is the row that GetPaperSize expects.
 */
#include "app/edit/PaperSizes.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

namespace Vantrel::QST {

namespace {

// Each row gives width and height in points, then millimetres, then inches, each rounded by
// itself. kCustomPaper and kLetterPaper are positions in this list, so a row that is moved or
// inserted must keep them right. Too many rows do not compile, but too few would leave zeroed rows
// at the end.
constexpr std::array<S_PaperSize, kPaperSizeCount> kPapers{{
    {u"custom", 1224, 792, 432, 279, 17, 11},
    {u"11x17", 792, 1224, 279, 432, 11, 17},
    {u"ledger", 1224, 792, 432, 279, 17, 11},
    {u"legal", 612, 1008, 216, 356, 8.5, 14},
    {u"letter", 612, 792, 216, 279, 8.5, 11},
    {u"lettersmall", 612, 792, 216, 279, 8.5, 11},
    {u"archE", 2592, 3456, 914, 1219, 36, 48},
    {u"archD", 1728, 2592, 610, 914, 24, 36},
    {u"archC", 1296, 1728, 457, 610, 18, 24},
    {u"archB", 864, 1296, 305, 457, 12, 18},
    {u"archA", 648, 864, 229, 305, 9, 12},
    {u"a0", 2384, 3370, 841, 1189, 33.1, 46.8},
    {u"a1", 1684, 2384, 594, 841, 23.4, 33.1},
    {u"a2", 1191, 1684, 420, 594, 16.5, 23.4},
    {u"a3", 842, 1191, 297, 420, 11.7, 16.5},
    {u"a4", 595, 842, 210, 297, 8.3, 11.7},
    {u"a4small", 595, 842, 210, 297, 8.3, 11.7},
    {u"a5", 420, 595, 148, 210, 5.8, 8.3},
    {u"a6", 297, 420, 105, 148, 4.1, 5.8},
    {u"a7", 210, 297, 74, 105, 2.9, 4.1},
    {u"a8", 148, 210, 52, 74, 2.1, 2.9},
    {u"a9", 105, 148, 37, 52, 1.5, 2.1},
    {u"a10", 73, 105, 26, 37, 1, 1.5},
    {u"isob0", 2835, 4008, 1000, 1414, 39.4, 55.7},
    {u"isob1", 2004, 2835, 707, 1000, 27.8, 39.4},
    {u"isob2", 1417, 2004, 500, 707, 19.7, 27.8},
    {u"isob3", 1001, 1417, 353, 500, 13.9, 19.7},
    {u"isob4", 709, 1001, 250, 353, 9.8, 13.9},
    {u"isob5", 499, 709, 176, 250, 6.9, 9.8},
    {u"isob6", 354, 499, 125, 176, 4.9, 6.9},
    {u"c0", 2599, 3677, 917, 1297, 36.1, 51.1},
    {u"c1", 1837, 2599, 648, 917, 25.5, 36.1},
    {u"c2", 1298, 1837, 458, 648, 18, 25.5},
    {u"c3", 918, 1298, 324, 458, 12.8, 18},
    {u"c4", 649, 918, 229, 324, 9, 12.8},
    {u"c5", 459, 649, 162, 229, 6.4, 9},
    {u"c6", 323, 459, 114, 162, 4.5, 6.4},
}};

} // namespace

// The table has static storage, so the reference stays valid for the whole run.
const std::array<S_PaperSize, kPaperSizeCount>& PaperSizeTable() {
    return kPapers;
}

std::pair<double, double> GetPaperSize(int row, int unit) {
    // A QComboBox without a selection reports -1, which gives the custom row, as does a row past
    // the end.
    const S_PaperSize& paper = row >= 0 && static_cast<std::size_t>(row) < kPapers.size()
                                   ? kPapers[static_cast<std::size_t>(row)]
                                   : kPapers[kCustomPaper];
    // A unit other than 1 or 2 gives points.
    switch (unit) {
    case 1:
        return {paper.mmWidth, paper.mmHeight};
    case 2:
        return {paper.inchWidth, paper.inchHeight};
    default:
        return {paper.pointsWidth, paper.pointsHeight};
    }
}

void FillPaperCombo(QComboBox& combo) {
    // Clearing, adding and selecting would each emit change signals. They are held back until the
    // function returns, so a caller must refresh for itself whatever depends on the selection.
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const S_PaperSize& paper : kPapers) {
        // Only the shown text is in capitals ("LETTER"); the table keeps its lower-case names.
        combo.addItem(QString::fromStdU16String(std::u16string(paper.name)).toUpper());
    }
    combo.setCurrentIndex(kLetterPaper);
}

} // namespace Vantrel::QST
