/*
 * Walks the linked item list from a zone's first item, decides where its paragraph ends and
 * gathers the measures of what it took in. Each item first passes the membership, page-fit and
 * list-marker tests; one that opens a line must also pass the line tests before it is added to the
 * totals. The measuring step needs the finished scan, because it averages the sums and walks the
 * same items again up to the recorded last one. Both steps also write to the shared context,
 * mainly the flow position.
 */
#include "writers/document/ZoneBlockScan.h"

#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/IsListMarkerItem.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Items of one block; a page holds far fewer text runs in one paragraph.
constexpr std::int32_t kMaxBlockItems = 1000000;

std::int32_t HalfPoints(double size) {
    return TruncTwips(std::clamp(size * 2.0 + 0.4, 0.0, 1.0e6));
}

// Moves an item that passes the right edge to the left, unless the previous item in the list would
// then touch or overlap it. With a page width of 595 and a right edge of 605 the shift is 9.9, so
// an item at 500 needs the previous one to end before 490.1.
void FitOnPage(S_FixedPosSize_TextItem& u, double pageWidth) {
    if (u.empty != 0 || !(u.right > pageWidth)) {
        return;
    }
    const double shift = u.right - pageWidth - 0.1;
    if (u.prev != nullptr && u.prev->right >= u.left - shift) {
        return;
    }
    ShiftLeft(u, static_cast<float>(shift));
}

// Holds the running state of one scan. The line tests rely on the initial zeros to let the first
// item through, so each block needs a fresh object.
class C_ZoneScan {
  public:
    C_ZoneScan(S_EmitterContext& context, S_FixedPosSize_TextItem& first)
        : context(context), f(first) {}
    S_ZoneBlock Run();

  private:
    // A new line opened by u; false when the block ends before u.
    bool AcceptNewLine(const S_FixedPosSize_TextItem& u, double r);
    void TakeIn(const S_FixedPosSize_TextItem& u, double r);

    S_EmitterContext& context;
    S_FixedPosSize_TextItem& f;
    S_ZoneBlock b;
    S_FixedPosSize_TextItem* prev = nullptr;
    std::int32_t currentLine = 0;
    bool lineOpen = false;
    double lineW = 0.0;
    double maxLineW = 0.0;
    double y0 = 0.0;
    // Baseline step between the last two lines; it stays 0 until a second line is accepted, which
    // switches the 1.5 test off until then.
    double g = 0.0;
};

// Compares the candidate with totals that do not include it yet. Every test comes before the first
// change to the state, so a refused line leaves the block's measures as they were.
bool C_ZoneScan::AcceptNewLine(const S_FixedPosSize_TextItem& u, double r) {
    const std::int32_t n = std::max(b.itemCount, 1);
    const std::int32_t L = b.lineCount;
    if (y0 > 0.0) {
        if (g > 0.0 && u.baseline - y0 > 1.5 * g) {
            return false;
        }
        if (u.baseline - y0 > 2.5 * std::max(FontSize(*prev), FontSize(u))) {
            return false;
        }
    }
    // Here lineW is the line just finished and maxLineW the widest before it. If earlier lines
    // reach 200 and the last one only 140, that is below 150, so it counts as the paragraph's
    // short closing line.
    if ((L >= 3 && !b.leftAligned) ||
        (L == 1 && b.itemCount == 1 && IsNumberText(*prev, context.options)) ||
        (L >= 2 && lineW < 0.75 * maxLineW)) {
        return false;
    }
    const bool below = LineNumber(u) > LineNumber(f) && LineNumber(u) > LineNumber(*prev);
    if (below && b.wideGap && u.left - b.minLeft > b.sumHP * 0.5 / n) {
        return false;
    }
    const double pr = std::max<double>(prev->right, ExtendedRight(*prev));
    if (L >= 2 && b.leftAligned && b.justified &&
        std::max(b.maxLineRight, r) - std::min(b.minLineRight, pr) > b.sumHP * 0.7 / n) {
        return false;
    }
    // Only the end of a finished line enters the minimum, since the line now opening may still
    // grow. A negative value means that none is recorded yet.
    b.minLineRight = b.minLineRight < 0.0 ? pr : std::min(b.minLineRight, pr);
    if (y0 > 0.0) {
        g = u.baseline - y0;
    }
    y0 = u.baseline;
    // L is the count before this line, so the fourth line is the first that can clear the flag.
    // That line is still accepted; the next one is refused.
    if (L >= 3 && std::fabs(u.left - b.minLeft) > 10.0) {
        b.leftAligned = false;
    }
    ++b.lineCount;
    maxLineW = std::max(maxLineW, lineW);
    lineW = std::trunc(u.right - u.left);
    return true;
}

void C_ZoneScan::TakeIn(const S_FixedPosSize_TextItem& u, double r) {
    context.position.lineBottomY = std::max(1, TruncTwips((u.baseline - context.pageTop) * 20.0));
    b.lastW = std::max(1, TruncTwips((u.right - u.left) * 20.0));
    b.minLeft = std::max(0.0, std::min<double>(b.minLeft, u.left));
    b.maxRight = std::max(b.maxRight, r);
    b.maxLower = std::max<double>(b.maxLower, u.baseline);
    // Looks only at gaps within the block's first line. At font size 10 a gap above 1.5 points
    // qualifies, as 30 must be less than the gap in twips.
    if (prev != nullptr && &u != &f && LineNumber(u) == LineNumber(*prev) &&
        LineNumber(u) == LineNumber(f) && FontSize(u) * 3.0 < (u.left - prev->right) * 20.0) {
        b.wideGap = true;
    }
    ++b.itemCount;
    b.sumHP += HalfPoints(FontSize(u));
    if (&u == &f) {
        b.firstLargestHP = LargestCharacterHalfPoints(context, u);
    }
    b.maxLineRight = std::max(b.maxLineRight, r);
    // While the first line grows, the minimum follows the maximum, so the spread stays 0 and
    // cannot clear the justified flag.
    if (b.lineCount == 1) {
        b.minLineRight = b.maxLineRight;
    }
    if (b.minLineRight > 0.0 &&
        b.maxLineRight - b.minLineRight > b.sumHP * 0.7 / std::max(b.itemCount, 1)) {
        b.justified = false;
    }
}

S_ZoneBlock C_ZoneScan::Run() {
    if (&f == context.bookmarkItem) {
        context.position.pendingSpaceBefore = 41.0;
    }
    prev = &f;
    for (S_FixedPosSize_TextItem* u = &f; u != nullptr && b.itemCount < kMaxBlockItems;
         u = u->next) {
        // Leaving here puts no paragraph-end mark on the previous item, unlike the marker and line
        // tests below.
        if (!InZoneBlock(*u, f, context.blockLine)) {
            break;
        }
        // Must come before the right edge is read, so that the tests and measures use the shifted
        // position.
        FitOnPage(*u, context.pageWidth);
        if (u != &f && (IsFirstOfLine(*u) || u->left < f.left + 1.0) &&
            IsListMarkerItem(*u, context.fonts)) {
            MarkParagraphEnd(*prev);
            break;
        }
        const double r = RightOf(*u);
        if (!lineOpen || LineNumber(*u) > currentLine) {
            if (!AcceptNewLine(*u, r)) {
                MarkParagraphEnd(*prev);
                break;
            }
            lineOpen = true;
            currentLine = LineNumber(*u);
        } else {
            lineW = std::trunc(u->right - prev->right + lineW);
        }
        TakeIn(*u, r);
        prev = u;
        b.last = u;
        if (ParagraphEnds(*u) || EndsZone(u->flowMark)) {
            break;
        }
    }
    // Happens when the first item itself is not accepted. The counts and extremes keep their
    // initial values, which MeasureZoneBlock recognises by the huge minLeft.
    if (b.last == nullptr) {
        b.last = &f;
    }
    return b;
}

} // namespace

bool InZoneBlock(const S_FixedPosSize_TextItem& u,
                 const S_FixedPosSize_TextItem& first,
                 std::int32_t blockLine) {
    if (u.selected == 0 || u.isGraphic != 0) {
        return false;
    }
    // The first item is exempt because it may carry the column-start mark itself.
    if (&u != &first && StartsZoneColumn(u.flowMark)) {
        return false;
    }
    return u.section != 0 || FlowBlock(u) == blockLine;
}

S_ZoneBlock ScanZoneBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& first) {
    C_ZoneScan scan(context, first);
    return scan.Run();
}

void MeasureZoneBlock(S_EmitterContext& context,
                      const S_FixedPosSize_TextItem& first,
                      S_ZoneBlock& b) {
    const std::int32_t n = std::max(b.itemCount, 1);
    b.avgHP = TruncTwips(static_cast<double>(b.sumHP) / n + 0.5);
    // The first item's size may fall at most one half point below the average: 18 against an
    // average of 24 gives 23.
    b.firstHP = TruncTwips(std::max(b.firstLargestHP, b.avgHP - 1.0) + 0.5);
    if (b.minLeft > 1.0e8) {
        b.minLeft = std::max(0.0F, first.left);
        b.maxRight = RightOf(first);
        b.maxLower = first.baseline;
    }
    if (b.lineCount <= 1) {
        b.lineCount = 1;
        b.justified = false;
    } else {
        // Adds, for each item ending between the two line-end limits, its distance to the farther
        // limit. With limits 290 and 300, an end at 296 adds 6. The sum is divided by lines, not
        // items, and at an average of 20 half points more than 8 clears the flag.
        double sum = 0.0;
        std::int32_t steps = 0;
        for (const S_FixedPosSize_TextItem* u = &first; u != nullptr && steps < n;
             u = u->next, ++steps) {
            if (u->right >= b.minLineRight && u->right <= b.maxLineRight) {
                sum += std::max(u->right - b.minLineRight, b.maxLineRight - u->right);
            }
            if (u == b.last) {
                break;
            }
        }
        if (sum / b.lineCount > b.avgHP * 0.4) {
            b.justified = false;
        }
    }
    b.blockW = std::abs(TruncTwips((b.maxRight - b.minLeft) * 20.0));
    const S_FixedPosSize_BoundsTable* bounds = context.pageContent.BoundsIfMade();
    const double overallRight = bounds != nullptr ? bounds->tableRight : b.maxRight;
    b.spanPt = TruncTwips(overallRight - b.minLeft);
    b.upperTw = std::max(1, TruncTwips((first.top - context.pageTop) * 20.0));
    b.baseTw = std::max(1, TruncTwips((first.baseline - context.pageTop) * 20.0));
    S_FlowPosition& pos = context.position;
    // For a single line the first item's baseline replaces the last item's, which the scan had
    // left there.
    if (b.lineCount == 1) {
        pos.lineBottomY = b.baseTw;
    }
    pos.lineBottomY = std::max(pos.lineBottomY, b.upperTw);
    if (first.flowMark == 2) {
        context.pageFramed = false;
    }
}

} // namespace Vantrel::QST
