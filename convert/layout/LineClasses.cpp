/*
 * Decides which lines of the page are running text and which belong to tables, with the histogram
 * bins' marked flag as the shared state. Marking starts from the items; the passes over the lines
 * then flip the flag by looking at neighbours, density and groups, and the last step copies the
 * result back to the items. Promotion and demotion compare group numbers, so the lines must have
 * been numbered before them. Absorbing short runs needs the marks alone.
 */
#include "convert/layout/LineClasses.h"

#include "convert/layout/LayoutCoordinate.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {

namespace {

constexpr double kTextLineDensity = 0.97;
constexpr double kDenseLine = 0.9;
constexpr std::size_t kMaxAbsorbedRun = 3;
constexpr double kSparseCoverage = 0.5;

bool Marked(const HistogramBin& line) {
    return line.marked != 0;
}

// Whether the dense text lines from `first` (a run that ends at the table line `closing`) are
// absorbed; the run itself has been checked.
bool AbsorbsRun(std::span<HistogramBin* const> lines, std::size_t closing) {
    // Spreadsheet conversions absorb the run whatever follows. Otherwise a text line right after
    // the closing line prevents it, while a closing line that ends the page does not.
    if (g_bSpreadsheetConversion != 0) {
        return true;
    }
    return closing + 1 >= lines.size() || !Marked(*lines[closing + 1]);
}

// The coverage test of one run of text lines [first, end).
bool IsSparseRun(std::span<HistogramBin* const> run) {
    // The result is the mean item width as a share of the run's full span. With a sum of 600 over
    // 4 items and extents from 100 to 500, 600 / 4 / 400 gives 0.375, which is below 0.5 and
    // therefore sparse.
    std::int64_t sum = 0;
    std::int64_t count = 0;
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    for (const HistogramBin* line : run) {
        sum += line->sum;
        count += line->count;
        low = std::min(low, line->minExtent);
        high = std::max(high, line->maxExtent);
    }
    // Both ends are converted before the subtraction, so extreme 32-bit values cannot overflow.
    const double width = static_cast<double>(high) - static_cast<double>(low);
    // A zero width gives infinity or NaN, neither of which is below the threshold.
    return static_cast<double>(sum) / static_cast<double>(count) / width < kSparseCoverage;
}

} // namespace

void MarkTextLines(PositionHistogram& lineHistogram,
                   std::span<S_FixedPosSize_TextItem* const> items) {
    for (const S_FixedPosSize_TextItem* item : items) {
        HistogramBin* line =
            HistogramFindNearest(lineHistogram, TruncateCoordinate(item->baseline));
        // A line with a single item has nothing beside it that could form columns, so it counts as
        // text whatever its density. Marks are set here but not cleared: a bin that is already
        // marked stays so.
        if (line != nullptr && (line->count == 1 || line->density > kTextLineDensity)) {
            line->marked = 1;
        }
    }
}

void AbsorbShortRuns(std::span<HistogramBin* const> lines) {
    for (std::size_t p = 0; p < lines.size(); ++p) {
        if (Marked(*lines[p])) {
            continue;
        }
        std::size_t end = p + 1;
        bool dense = true;
        // The limit lets the scan count one line more than may be absorbed. A run of three stops
        // at its closing line with end - p at 4; a longer one stops at 5, giving a runLength of 4
        // that the test below rejects.
        while (end < lines.size() && Marked(*lines[end]) && end - p <= kMaxAbsorbedRun + 1) {
            dense = dense && lines[end]->density >= kDenseLine;
            ++end;
        }
        const std::size_t runLength = end - p - 1;
        if (!dense || runLength == 0 || runLength > kMaxAbsorbedRun || end >= lines.size() ||
            Marked(*lines[end]) || !AbsorbsRun(lines, end)) {
            continue;
        }
        // The lines become table lines at once, so the following rounds of the outer loop see them
        // as such, and the closing line can in turn open the next run.
        for (std::size_t i = p + 1; i < end; ++i) {
            lines[i]->marked = 0;
        }
    }
}

void PromoteDenseLines(std::span<HistogramBin* const> lines) {
    // Each line is compared with the one before it, so the scan starts at the second line and the
    // first keeps its class.
    for (std::size_t r = 1; r < lines.size(); ++r) {
        HistogramBin& line = *lines[r];
        if (Marked(line) || !(line.density > kDenseLine)) {
            continue;
        }
        const HistogramBin& before = *lines[r - 1];
        // Text and table groups are numbered separately, so equal numbers mean the same group only
        // between lines of one class. The mark is therefore tested before the group, here and for
        // the line after.
        if (!Marked(before) && before.group == line.group) {
            continue;
        }
        const HistogramBin* after = r + 1 < lines.size() ? lines[r + 1] : nullptr;
        if (after == nullptr || Marked(*after) || after->group != line.group) {
            line.marked = 1;
        }
    }
}

void DemoteSparseTextRuns(std::span<HistogramBin* const> lines) {
    std::size_t first = 0;
    while (first < lines.size()) {
        if (!Marked(*lines[first])) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        // A change of group ends the run even when the next line is text too, so each text group
        // is measured against its own width.
        while (end < lines.size() && Marked(*lines[end]) &&
               lines[end]->group == lines[first]->group) {
            ++end;
        }
        if (IsSparseRun(lines.subspan(first, end - first))) {
            for (std::size_t i = first; i < end; ++i) {
                lines[i]->marked = 0;
            }
        }
        first = end;
    }
}

void CopyLineClasses(PositionHistogram& lineHistogram,
                     std::span<S_FixedPosSize_TextItem* const> items) {
    for (S_FixedPosSize_TextItem* item : items) {
        const HistogramBin* line =
            HistogramFindNearest(lineHistogram, TruncateCoordinate(item->baseline));
        // An item without a line keeps its previous class, group and runningText.
        if (line == nullptr) {
            continue;
        }
        item->textLine = line->marked;
        item->lineGroup = line->group;
        item->runningText = 0;
    }
}

} // namespace Vantrel::QST
