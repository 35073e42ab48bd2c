#include "convert/layout/LineGroups.h"

#include "convert/model/ConversionSwitches.h"

namespace Vantrel::QST {

namespace {

// The gap before the first pair counts as huge, so the first pair never breaks by it.
constexpr double kNoPreviousGap = 100000.0;

// Breaks between two text lines that differ in style or length.
void BreakTextLines(HistogramBin& q, HistogramBin& r) {
    if (q.size - r.size > 1.5) {
        q.breakAfter = 1;
    }
    if (q.commonFont != 0 && r.commonFont != 0 && q.commonFont != r.commonFont) {
        q.breakAfter = 1;
    }
    if (0.75 * static_cast<double>(r.sum) > static_cast<double>(q.sum)) {
        q.breakAfter = 1;
    }
    if (static_cast<double>(r.sum) < 0.75 * static_cast<double>(q.sum)) {
        r.breakAfter = 1;
    }
}

double GapFactor(const HistogramBin& q) {
    if (q.marked != 0) {
        return 1.44;
    }
    return g_bSpreadsheetConversion != 0 ? 3.8 : 2.2;
}

double KeyDistance(const HistogramBin& from, const HistogramBin& to) {
    return static_cast<double>(to.key) - static_cast<double>(from.key);
}

} // namespace

void FindLineBreaks(std::span<HistogramBin* const> lines) {
    double previousGap = kNoPreviousGap;
    double lastAfterNextSize = 0.0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        HistogramBin& q = *lines[i];
        HistogramBin& r = *lines[i + 1];
        HistogramBin* const s = i + 2 < lines.size() ? lines[i + 2] : nullptr;
        if (s != nullptr) {
            lastAfterNextSize = s->size;
        }
        if (q.marked != 0 && r.marked != 0) {
            BreakTextLines(q, r);
        }
        const double d = KeyDistance(q, r);
        const double g = GapFactor(q);
        if (d > r.size) {
            if (s != nullptr && s->size < KeyDistance(r, *s) && d > g * KeyDistance(r, *s)) {
                q.breakAfter = 1;
            }
            if (lastAfterNextSize < previousGap && d > g * previousGap) {
                q.breakAfter = 1;
            }
        }
        previousGap = d;
    }
    if (!lines.empty()) {
        lines.back()->breakAfter = 1;
    }
}

std::int32_t NumberLineGroups(std::span<HistogramBin* const> lines) {
    std::int32_t table = -1;
    std::int32_t text = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        HistogramBin& line = *lines[i];
        const bool marked = line.marked != 0;
        if (marked && text == -1) {
            text = 0;
        }
        if (!marked && table == -1) {
            table = 0;
        }
        line.group = marked ? text : table;
        const bool classChanges = i + 1 < lines.size() && (lines[i + 1]->marked != 0) != marked;
        if (classChanges || line.breakAfter != 0) {
            // Leaving a text line for a table line opens the next table group, and the other
            // way round; a break opens the next group of the same class.
            const bool nextIsTable = classChanges ? marked : !marked;
            ++(nextIsTable ? table : text);
        }
    }
    if (table == -1) {
        return 0;
    }
    return table == 0 ? 1 : table;
}

std::int32_t RegroupLines(std::span<HistogramBin* const> lines) {
    for (HistogramBin* line : lines) {
        line->breakAfter = 0;
    }
    FindLineBreaks(lines);
    return NumberLineGroups(lines);
}

} // namespace Vantrel::QST
