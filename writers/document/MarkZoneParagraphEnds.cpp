#include "writers/document/MarkZoneParagraphEnds.h"

#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

namespace {

// Any value below this counts as "no leftmost edge yet".
constexpr double kUnset = -99.0;
// Steps of one walk, restarts included, per item of the list: every restart goes back at most
// two lines and the walk moves on by at least one line between restarts.
constexpr std::int64_t kStepsPerItem = 8;
// A page content holds at most two million items; a longer list is not a page.
constexpr std::int64_t kMaxListItems = 4000000;

class C_ZoneWalk {
  public:
    C_ZoneWalk(std::int32_t column, std::int32_t zone) : column(column), zone(zone) {}

    // Handles one item; returns the item to go on with when the walk starts again, else null.
    S_FixedPosSize_TextItem* Handle(S_FixedPosSize_TextItem& p);

  private:
    [[nodiscard]] bool Unset() const { return h < kUnset + 1.0; }
    void ResetRun() {
        count = 0;
        h = kUnset;
        n = 0;
    }
    // Ends the paragraph after q (the line that just ended).
    void EndAfterLine() {
        MarkParagraphEnd(*q);
        ResetRun();
    }
    // Judges the line that just ended when p opens the next; returns where to start again.
    S_FixedPosSize_TextItem* JudgeLine(S_FixedPosSize_TextItem& p);

    std::int32_t column;
    std::int32_t zone;
    std::int32_t count = 0;
    S_FixedPosSize_TextItem* q = nullptr;
    S_FixedPosSize_TextItem* s = nullptr;
    S_FixedPosSize_TextItem* r = nullptr;
    std::int32_t c = -1;
    double e = 0.0;
    double d = 0.0;
    double f = 0.0;
    double g = 0.0;
    double l = 0.0;
    double h = kUnset;
    std::int32_t i = 0;
    std::int32_t n = 0;
    bool leader = false;
};

S_FixedPosSize_TextItem* C_ZoneWalk::JudgeLine(S_FixedPosSize_TextItem& p) {
    if (q == nullptr || s == nullptr) {
        return nullptr;
    }
    const double indentLimit = FontSize(*s) / 5.0;
    if (i > 1 && f > FontSize(*q)) {
        ++n;
    } else if (!Unset() && s->left - h > indentLimit) {
        ++n;
    }
    auto restartAtLine = [&]() -> S_FixedPosSize_TextItem* {
        if (r == nullptr || r->next == nullptr) {
            return nullptr;
        }
        MarkParagraphEnd(*r);
        count = 0;
        c = -1;
        return r->next;
    };
    if (n > 1 || (count > 2 && !Unset() && s->left - h > indentLimit)) {
        if (S_FixedPosSize_TextItem* again = restartAtLine()) {
            return again;
        }
    }
    if (count > 1) {
        const double after = p.baseline - g;
        const double before = g - l;
        if (d < e * 0.75 || after * 1.44 < before) {
            if (S_FixedPosSize_TextItem* again = restartAtLine()) {
                return again;
            }
        }
        if (after > before * 1.44 || e < d * 0.75) {
            EndAfterLine();
        }
    }
    if (std::fabs(FontSize(*q) - FontSize(p)) > 1.5) {
        EndAfterLine();
    }
    if (q->commonFontId != 0 && p.commonFontId != 0 && q->commonFontId != p.commonFontId) {
        EndAfterLine();
    }
    if (leader) {
        EndAfterLine();
    }
    return nullptr;
}

S_FixedPosSize_TextItem* C_ZoneWalk::Handle(S_FixedPosSize_TextItem& p) {
    if (p.section != zone || p.flowColumn != column) {
        return nullptr;
    }
    if (c < 0 || LineNumber(p) > c) {
        if (count == 0) {
            q = nullptr;
            e = 0.0;
            leader = false;
            h = kUnset;
            n = 0;
        } else if (S_FixedPosSize_TextItem* again = JudgeLine(p)) {
            return again;
        }
        ++count;
        r = q;
        c = LineNumber(p);
        d = e;
        e = p.right - p.left;
        f = 0.0;
        i = 0;
        s = &p;
        l = g;
        g = p.baseline;
    } else if (q != nullptr) {
        f = std::max(f, static_cast<double>(p.left - q->right));
        e = p.right - q->right + e;
    }
    if (Unset() || p.left < h) {
        h = p.left;
    }
    if (p.right < ExtendedRight(p)) {
        leader = true;
    }
    ++i;
    q = &p;
    return nullptr;
}

} // namespace

void MarkZoneParagraphEnds(std::span<S_FixedPosSize_TextItem* const> columnItems) {
    if (columnItems.empty()) {
        return;
    }
    const S_FixedPosSize_TextItem& any = *columnItems.front();
    C_ZoneWalk walk(any.flowColumn, any.section);
    std::int64_t budget = static_cast<std::int64_t>(columnItems.size() + 1) * kStepsPerItem;
    for (std::size_t k = 0; k < columnItems.size() && budget > 0; --budget) {
        S_FixedPosSize_TextItem* again = walk.Handle(*columnItems[k]);
        if (again == nullptr) {
            ++k;
            continue;
        }
        // The walk starts again at the item after the marked one: the first of the column's
        // items at or after it in list order, which is the next gathered item after the mark.
        const S_FixedPosSize_TextItem* marked = again->prev;
        std::size_t back = k;
        while (back > 0 && columnItems[back - 1] != marked) {
            --back;
        }
        k = back;
    }
}

void MarkZoneParagraphEnds(S_FixedPosSize_TextItem* first, std::int32_t column, std::int32_t zone) {
    std::vector<S_FixedPosSize_TextItem*> items;
    for (S_FixedPosSize_TextItem* u = first;
         u != nullptr && static_cast<std::int64_t>(items.size()) < kMaxListItems; u = u->next) {
        if (u->section == zone && u->flowColumn == column) {
            items.push_back(u);
        }
    }
    MarkZoneParagraphEnds(items);
}

} // namespace Vantrel::QST
