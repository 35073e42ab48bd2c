/*
 * Finds where a running-text block ends and measures it on a walk along the linked items.
 * ScanFlowBlock runs passes of C_ScanPass; a pass takes items in until a paragraph end, another
 * block, a list marker or a line that AcceptNewLine refuses, or it breaks off and asks for a new
 * start. Measures are built afresh in each pass, while paragraph-end marks and shifted items stay
 * on the items. WriteFlowItems later walks the same items by the same marks and InRunningBlock, so
 * both walks must agree on the end.
 */
#include "writers/document/FlowBlockScan.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/DetectHyperlink.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/IsListMarkerItem.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vantrel::QST {

namespace {

// Restarts of one scan: one per right-edge cut and one per wide-gap split of a line; bounded
// apart from the page so that a hostile page cannot loop.
constexpr int kMaxRestarts = 64;
// Items of one block; a page holds far fewer text runs in one paragraph.
constexpr std::int32_t kMaxBlockItems = 1000000;

// Adding 0.4 before the cut to an integer makes 11.9 points 24 half points and 11.7 points 23. The
// clamp comes first because casting an out-of-range double is undefined.
std::int32_t HalfPoints(double size) {
    return static_cast<std::int32_t>(std::clamp(size * 2.0 + 0.4, 0.0, 1.0e6));
}

// Items beyond the page's right edge are moved back onto it, unless that would put them onto
// their previous item.
void FitOnPage(S_FixedPosSize_TextItem& u, const S_FixedPosSize_TextItem* prev, double pageWidth) {
    if (u.empty != 0 || u.right <= pageWidth) {
        return;
    }
    // The item ends 0.1 points past the edge: at a page width of 595 a right edge of 605 gives a
    // shift of 9.9. A later pass then finds almost nothing left to move.
    const double shift = u.right - pageWidth - 0.1;
    if (prev != nullptr && prev->right >= u.left - shift) {
        return;
    }
    ShiftLeft(u, static_cast<float>(shift));
}

// One character larger than robustHP does not raise it; a second one in the same item is needed. A
// character whose font is not found counts with the item's own size.
void AddRobustSize(S_FlowBlockMeasures& m,
                   const S_FixedPosSize_TextItem& u,
                   const IFontTable& fonts) {
    const std::u16string_view text = ItemText(u);
    int counted = 0;
    for (std::size_t i = 0; i < text.size() && i < u.fontIds.size(); ++i) {
        const S_FixedPosSize_FontTableEntry* entry = fonts.Find(u.fontIds[i]);
        const std::int32_t s = HalfPoints(entry != nullptr ? entry->size : FontSize(u));
        if (s > m.robustHP) {
            ++counted;
        }
        if (counted >= 2) {
            m.robustHP = s;
        }
    }
}

bool HasLinkText(const S_FixedPosSize_TextItem& u) {
    std::u16string lower(ItemText(u));
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return lower.find(u"www.") != std::u16string::npos ||
           lower.find(u"http") != std::u16string::npos;
}

// One pass of the scan from F; `restart` is set when the scan must start again.
class C_ScanPass {
  public:
    C_ScanPass(S_EmitterContext& context, S_FixedPosSize_TextItem& first, std::optional<double> cut)
        : context(context), f(first), cut(cut) {}

    S_FlowBlockMeasures Run(bool& restart, std::optional<double>& newCut);

  private:
    // A new line starting at u: false when the block ends before u.
    bool AcceptNewLine(S_FixedPosSize_TextItem& u);
    void TakeIn(S_FixedPosSize_TextItem& u, double r);

    S_EmitterContext& context;
    S_FixedPosSize_TextItem& f;
    // Only its presence is tested: AcceptNewLine then refuses the second line, so a pass with a
    // cut measures one line and asks for no further cut.
    std::optional<double> cut;
    S_FlowBlockMeasures m;
    S_FixedPosSize_TextItem* prev = nullptr;
    std::int32_t lastLine = -1;
    double y0 = 0.0;
    double lineGap = 0.0;
    const S_FixedPosSize_TextItem* lineFirst = nullptr; // Q: the first item of the current line
    double indent = 0.0;
    std::int32_t lineWidthSum = 0;
    double lineExcess = 0.0;
    bool firstLineExcess = true;
};

// Called only after an item has been taken in, so prev is set. The refusals come before the line
// counters change, so a refused line leaves the block's measures as they were.
bool C_ScanPass::AcceptNewLine(S_FixedPosSize_TextItem& u) {
    const std::int32_t n = std::max(m.itemCount, 1);
    const std::int32_t L = m.lineCount;
    const double sizeU = FontSize(u);
    if (L >= 1) {
        // sumHP / n is the average size in half points, used here as points: for 12 point type the
        // limit is 24 * 1.5 = 36. A known gap may be exceeded by 15 percent, so after 14 points a
        // gap of 16.5 ends the block.
        if (y0 > 0.0 && ((lineGap > 0.0 && u.baseline - y0 > lineGap * 1.15) ||
                         u.baseline - y0 > m.sumHP * 1.5 / n)) {
            return false;
        }
        if (prev->left - u.left > FontSize(*prev) * 7.0 || cut) {
            return false;
        }
        if (ItemText(u).size() >= 2 && ItemText(u)[0] == 0x2022) {
            return false;
        }
    }
    if (L == 1 && m.maxLineBaseline > f.baseline + 0.3 * FontSize(f)) {
        return false;
    }
    const double pageLeft = context.pageContent.BoundsIfMade() != nullptr
                                ? context.pageContent.BoundsIfMade()->tableLeft
                                : m.minLeft;
    if (L >= 3 && m.leftAligned && m.justified &&
        static_cast<std::int32_t>(m.sumHP * 2.0 / n) < (u.left - pageLeft) * 20.0) {
        return false;
    }
    if (L >= 6 && m.leftAligned && m.justified &&
        std::max<double>(m.maxRight, u.right) - std::min<double>(m.minLineRight, prev->right) >
            m.sumHP * 0.7 / n) {
        return false;
    }
    const bool belowFirst = LineNumber(u) > LineNumber(f) && LineNumber(u) > LineNumber(*prev);
    if (belowFirst && m.wideGap && u.left - m.minLeft > m.sumHP * 0.5 / n) {
        return false;
    }
    if (L >= 2 && lineFirst != nullptr && LineNumber(*lineFirst) > LineNumber(f)) {
        const S_FixedPosSize_TextItem& q = *lineFirst;
        // The current line starts over two type sizes right of the first one and u as far again,
        // so the lines form a staircase and not a paragraph.
        if (q.left - f.left > 2.0 * std::max(FontSize(f), FontSize(q)) &&
            u.left - q.left > 2.0 * std::max(FontSize(q), sizeU)) {
            return false;
        }
    }
    if (belowFirst && u.left - m.minLeft > static_cast<std::int32_t>(m.sumHP / (2.0 * n))) {
        const double d = std::trunc(u.left - m.minLeft);
        // Indented lines must share one indent within 3 points. After an indent of 20, one of 24
        // ends the block, while 22 passes and becomes the value for the next comparison.
        if (indent > 0.0 && std::fabs(d - indent) > 3.0) {
            return false;
        }
        indent = d;
    }
    ++m.lineCount;
    m.lastLineWidthSum = lineWidthSum = 0;
    lineExcess = 0.0;
    const double p2 = std::max<double>(prev != nullptr ? prev->right : u.right,
                                       prev != nullptr ? ExtendedRight(*prev) : u.right);
    m.minLineRight = m.lineCount == 1 ? 1.0e9 : std::min(m.minLineRight, p2);
    if (m.lineCount > 1 && u.left > 144.0 && u.left - f.left > 5.0) {
        m.leftAligned = false;
    }
    // The second line is spared this test because it starts well left of a first line that is
    // indented.
    if (m.lineCount > 2 && std::fabs(u.left - m.minLeft) > 10.0) {
        m.leftAligned = false;
    }
    if (y0 > 0.0) {
        lineGap = u.baseline - y0;
    }
    y0 = u.baseline;
    lineFirst = &u;
    return true;
}

void C_ScanPass::TakeIn(S_FixedPosSize_TextItem& u, double r) {
    // The zero defaults would hold minLeft at 0, so both edges start from the first item.
    if (m.itemCount == 0) {
        m.minLeft = std::max(0.0, static_cast<double>(u.left));
        m.maxRight = r;
    }
    m.minLeft = std::max(0.0, std::min<double>(m.minLeft, u.left));
    m.maxRight = std::max(m.maxRight, r);
    const std::int32_t line = m.lineCount;
    const auto right = static_cast<std::int32_t>(std::clamp(r, -1.0e9, 1.0e9));
    // Lines count from 1, so slot 0 stays unused; lines from 200 on are not recorded.
    if (line >= 1 && line < S_FlowBlockMeasures::kRecordedLines) {
        m.lineMaxRight[static_cast<std::size_t>(line)] =
            std::max(m.lineMaxRight[static_cast<std::size_t>(line)], right);
    }
    m.lastLineMaxRight = lineFirst == &u ? right : std::max(m.lastLineMaxRight, right);
    m.maxLineBaseline = std::max(m.maxLineBaseline, LineBaseline(u));
    m.sumHP += HalfPoints(FontSize(u));
    AddRobustSize(m, u, context.fonts);
    if (ItemText(u).find(u'_') != std::u16string_view::npos) {
        m.underscorePresent = true;
    }
    if ((u.linkCount >= 1) || HasLinkText(u)) {
        m.hyperlinkLine = LineNumber(u);
    }
    context.position.lineBottomY = std::max<std::int32_t>(
        1, static_cast<std::int32_t>((LineBaseline(u) - context.pageTop) * 20.0));
    lineWidthSum += std::max(1, static_cast<std::int32_t>((u.right - u.left) * 20.0));
    m.lastLineWidthSum = lineWidthSum;
    const double width = u.right - u.left;
    if (width > 5.0) {
        // A surplus is summed as a percentage of the item's width, a shortage in points: an item
        // 50 wide adds 10 when measured as 45 and -3 when measured as 53. MeasureFlowParagraph
        // reads a negative minimum as points.
        const double e = width - context.measure.MeasureItemWidth(u);
        lineExcess += e > 0.0 ? e * 100.0 / width : e;
        if (firstLineExcess) {
            m.minExcess = m.maxExcess = lineExcess;
            firstLineExcess = false;
        }
        m.minExcess = std::min(m.minExcess, lineExcess);
        m.maxExcess = std::max(m.maxExcess, lineExcess);
    }
    ++m.itemCount;
}

S_FlowBlockMeasures C_ScanPass::Run(bool& restart, std::optional<double>& newCut) {
    restart = false;
    y0 = context.position.flowY / 20.0;
    for (S_FixedPosSize_TextItem* u = &f; u != nullptr && m.itemCount < kMaxBlockItems;
         u = u->next) {
        // Marks set by an earlier pass stop the walk here, which is how a restart after a wide gap
        // ends sooner.
        if (prev != nullptr && ParagraphEnds(*prev)) {
            break;
        }
        if (!InRunningBlock(*u, prev, context.blockLine)) {
            break;
        }
        FitOnPage(*u, prev, context.pageWidth);
        if (u != &f && IsFirstOfLine(*u) && IsListMarkerItem(*u, context.fonts)) {
            // The mark makes WriteFlowItems stop at the same item without repeating the test.
            MarkParagraphEnd(*prev);
            break;
        }
        const double r = RightOf(*u);
        if (LineNumber(*u) > lastLine) {
            if (prev != nullptr && !AcceptNewLine(*u)) {
                MarkParagraphEnd(*prev);
                break;
            }
            if (prev == nullptr) {
                ++m.lineCount;
                y0 = u->baseline;
                lineFirst = u;
            }
            lastLine = LineNumber(*u);
        } else if (m.lineCount >= 2 && prev != nullptr && LineNumber(*u) == LineNumber(*prev) &&
                   u->left - prev->right > 3.0 * std::max(FontSize(*u), FontSize(*prev))) {
            // A wide gap in a later line: the paragraph ends before that line.
            if (lineFirst != nullptr && lineFirst->prev != nullptr &&
                !ParagraphEnds(*lineFirst->prev)) {
                // The next pass stops at this mark. Had the item been marked already, a restart
                // would only repeat the same pass.
                MarkParagraphEnd(*lineFirst->prev);
                restart = true;
                return m;
            }
        }
        // The right side is in twips: for 12 point type a gap over 36 twips, or 1.8 points, counts
        // as wide.
        if (prev != nullptr && LineNumber(*u) == LineNumber(f) &&
            LineNumber(*prev) == LineNumber(f) &&
            FontSize(*u) * 3.0 < (u->left - prev->right) * 20.0) {
            m.wideGap = true;
        }
        const std::int32_t n = std::max(m.itemCount, 1);
        // The average in half points serves as points again: with an edge at 400 and an average of
        // 24, an item on a later line that ends past 424 asks for a new pass.
        if (!cut && m.lineCount >= 2 && r > m.maxRight + static_cast<std::int32_t>(m.sumHP / n)) {
            newCut = u->right;
            restart = true;
            return m;
        }
        TakeIn(*u, r);
        if (m.lineCount >= 2 &&
            m.maxRight - m.minLineRight > m.sumHP * 0.7 / std::max(m.itemCount, 1)) {
            m.justified = false;
        }
        prev = u;
    }
    m.lastItem = prev;
    return m;
}

} // namespace

bool PassesSmallItemRule(const S_FixedPosSize_TextItem& u, const S_FixedPosSize_TextItem* p) {
    if (p == nullptr || LineNumber(u) != LineNumber(*p) + 1) {
        return false;
    }
    const double su = FontSize(u);
    const double sp = FontSize(*p);
    return u.left - p->right < su && sp > 0.6 * su && sp < 0.8 * su &&
           p->baseline - u.top > 0.3 * sp && u.baseline - p->baseline > 0.3 * su &&
           ItemText(*p).size() <= 3;
}

// Not a pure test: it also marks on u whether it crosses into another line group, which
// WriteVerticalShift and WriteTabsAndBreaks read. Without a previous item only the block's own
// line group is accepted.
bool InRunningBlock(S_FixedPosSize_TextItem& u,
                    const S_FixedPosSize_TextItem* p,
                    std::int32_t blockLine) {
    if (u.selected == 0 || u.isGraphic != 0 || !IsRunningTextLine(u) || u.section > 0) {
        return false;
    }
    if (FlowBlock(u) == blockLine) {
        MarkCrossesFlowBlocks(u, false);
        return true;
    }
    const bool crosses = PassesSmallItemRule(u, p);
    MarkCrossesFlowBlocks(u, crosses);
    return crosses;
}

S_FlowBlockMeasures ScanFlowBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& first) {
    std::optional<double> cut;
    S_FlowBlockMeasures m;
    for (int pass = 0; pass <= kMaxRestarts; ++pass) {
        bool restart = false;
        std::optional<double> newCut;
        C_ScanPass scan(context, first, cut);
        m = scan.Run(restart, newCut);
        if (!restart || pass == kMaxRestarts) {
            break;
        }
        if (newCut) {
            cut = newCut;
        }
    }
    // Either no item was taken in, or the last allowed pass broke off for a restart before it set
    // lastItem.
    if (m.lastItem == nullptr) {
        m.lastItem = &first;
    }
    return m;
}

} // namespace Vantrel::QST
