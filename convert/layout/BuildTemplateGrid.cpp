#include "convert/layout/BuildTemplateGrid.h"

#include "common/TextHelpers.h"
#include "convert/layout/C_LayoutReporter.h"
#include "convert/layout/CellItems.h"
#include "convert/layout/CutAtVLines.h"
#include "convert/layout/IsItemSplitAtVLine.h"
#include "convert/layout/OrderedCell.h"
#include "convert/layout/ResultList.h"
#include "convert/layout/VLineShift.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cmath>
#include <exception>
#include <set>
#include <utility>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kCellFailed = 57;
constexpr std::uint32_t kFailedBeforeCells = 153;
constexpr Vantrel::QSR::TMessageSeverity kError = 1;
// A template holds at most 250 lines, and the grid takes at most 1000 rows.
constexpr std::int32_t kMaxLines = 250;
constexpr std::int32_t kMaxRows = 1000;

using CellKey = std::pair<std::int32_t, std::int32_t>;

// State of a single build, made afresh for each call. It holds references to the page content and
// the document, so both must outlive it.
class C_TemplateGridBuilder {
  public:
    C_TemplateGridBuilder(S_FixedPosSize_PageContent& pageContent,
                          C_Minimal_4_Conversion_Document& document)
        : pageContent(pageContent), document(document),
          shift(VLineShift(document.excelParams, pageContent.page)),
          lineCount(document.excelParams.KVLines), rows(pageContent.rowCount) {}

    S_FixedPosSize_TextItem* Build(C_LayoutReporter& reporter);
    void ReportFailure(C_LayoutReporter& reporter) const;

  private:
    void BuildCell(const S_CellItems& cell);
    bool HandOver(S_OrderedCell& ordered);
    void MarkTaken(const S_FixedPosSize_TextItem& item) { taken.emplace(item.row, item.column); }

    S_FixedPosSize_PageContent& pageContent;
    C_Minimal_4_Conversion_Document& document;
    // Used for both HandOver and CutAtVLines, so the two agree on where a line stands.
    std::int32_t shift;
    std::int32_t lineCount;
    std::int32_t rows;
    S_ResultList list;
    std::set<CellKey> taken; // cells that an item of either list lies in
    // Cell already filled by a clone that HandOver moved there; Build passes over it.
    CellKey skipped{-1, -1};
    CellKey current{-1, -1};
    // Tells ReportFailure whether the failure belongs to the cell stage or to the work before it.
    bool inCells = false;
};

S_FixedPosSize_TextItem* C_TemplateGridBuilder::Build(C_LayoutReporter& reporter) {
    ReleaseResultList(pageContent);
    // The limits themselves are still accepted: 250 lines and 1000 rows pass, 251 or 1001 give no
    // grid.
    if (rows <= 0 || lineCount <= 0 || lineCount > kMaxLines || rows > kMaxRows) {
        return nullptr;
    }
    AppendSelectedPictures(pageContent, list);
    const S_FixedPosSize_TextItem* item = pageContent.items;
    // All cells in use must be known before the first one is built, since HandOver asks about a
    // cell whose turn has not come yet. The item count bounds the walk, so it ends even if the
    // links form a circle.
    for (std::size_t left = pageContent.ItemCount(); item != nullptr && left > 0; --left) {
        MarkTaken(*item);
        item = item->next;
    }
    inCells = true;
    for (const S_CellItems& cell : GatherCells(pageContent, rows, lineCount, reporter)) {
        current = {cell.row, cell.column};
        if (current != skipped) {
            BuildCell(cell);
        }
    }
    // CutAtVLines works on the page content, so the list has to be stored there first. The head is
    // read back afterwards in case the cut changed it.
    pageContent.result = list.head;
    CutAtVLines(pageContent, document, shift);
    return pageContent.result;
}

void C_TemplateGridBuilder::BuildCell(const S_CellItems& cell) {
    std::optional<S_OrderedCell> ordered = StartCell(pageContent, list, cell);
    if (!ordered) {
        return;
    }
    MarkTaken(*ordered->items.front());
    // Only a cell of exactly two items can hand one over; three or more are merged wherever the
    // lines run.
    if (ordered->items.size() == 2 && document.excelParams.iVLinesSplit == 0 &&
        HandOver(*ordered)) {
        return;
    }
    if (ordered->items.size() >= 2) {
        MergeOrderedCell(pageContent, *ordered);
    }
}

// A two-item cell whose right item a vertical line cuts well inside gives that item to the
// empty cell on its right instead of merging it.
bool C_TemplateGridBuilder::HandOver(S_OrderedCell& ordered) {
    S_FixedPosSize_TextItem& v = *ordered.items[1];
    for (std::int32_t j = 0; j < VLineCount(document.excelParams); ++j) {
        const auto x = static_cast<double>(VLineAt(document.excelParams, j, shift));
        // The line must lie further from the item's right edge than 0.3 of its width. For an item
        // from 180 to 220 that is 12: a line at 200 is 20 away and qualifies, one at 210 is 10
        // away and does not.
        if (!IsItemSplitAtVLine(v, document, x) ||
            !(std::fabs(x - v.right) > 0.3 * (v.right - v.left))) {
            continue;
        }
        // The last column has no neighbour: an item moved past it would drop out of the grid.
        if (v.column >= lineCount || taken.count({v.row, v.column + 1}) != 0) {
            continue;
        }
        // MarkTaken reads the column from the item, so the column has to change first.
        ++v.column;
        MarkTaken(v);
        // If the right item is the cell's own clone, it is linked in after the left one and its
        // new cell counts as done. Otherwise it becomes the single item of a new cell, and since a
        // single item is not handed over, the recursion goes one level deep.
        if (&v == ordered.firstClone) {
            list.InsertAfter(*ordered.items.front(), v);
            skipped = {v.row, v.column};
        } else {
            BuildCell(S_CellItems{v.row, v.column, {&v}});
        }
        return true;
    }
    return false;
}

void C_TemplateGridBuilder::ReportFailure(C_LayoutReporter& reporter) const {
    if (!inCells) {
        reporter.ReportOnce(kFailedBeforeCells, kError);
        return;
    }
    // Formatting the numbers can itself run out of memory while the first failure is being
    // handled; the report then goes out without them.
    try {
        reporter.ReportOnce(kCellFailed, kError, Vantrel::Common::FormatInt(current.first),
                            Vantrel::Common::FormatInt(current.second));
    } catch (const std::bad_alloc&) {
        reporter.ReportOnce(kFailedBeforeCells, kError);
    }
}

} // namespace

S_FixedPosSize_TextItem* BuildTemplateGrid(S_FixedPosSize_PageContent& pageContent,
                                           C_Minimal_4_Conversion_Document& document) {
    // Both objects stand outside the try block so that the handler can still ask the builder how
    // far it got.
    C_LayoutReporter reporter;
    C_TemplateGridBuilder builder(pageContent, document);
    try {
        return builder.Build(reporter);
    } catch (const std::exception&) {
        // The page is skipped. The items made so far stay owned by the page content, unlinked.
        builder.ReportFailure(reporter);
        // BuildReadingGrid runs its final passes only on a non-null result, so a half-built list
        // does not reach them.
        pageContent.result = nullptr;
        return nullptr;
    }
}

} // namespace Vantrel::QST
