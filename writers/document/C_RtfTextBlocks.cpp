/*
 * Turns the linked items of a page into RTF in three ways: running text as paragraphs, column
 * blocks as one group of columns after another, and grids as tables. Each block writer follows
 * `next` from its first item while the items pass the same test and share that item's line group;
 * it returns the last item of the block, or null when the list ended with it. Characters go
 * through WriteTextRun, which writes font words only when the id differs from currentRunFont, a
 * state carried from block to block. Paragraph ends in a column are marked on the items before
 * their text is written.
 */
#include "writers/document/C_RtfTextBlocks.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

namespace {

// Table cells share 6 inches (8640 twips) equally.
constexpr std::int32_t kTableWidthTwips = 8640;
// Text below 9 points is written at 9 points.
constexpr double kSmallestFontSize = 9.0;
// A column line that starts this share of the segment's width right of the column's left
// edge begins an indented paragraph.
constexpr double kIndentShare = 0.037;
// The largest column number a block may name (the bounds table's columns).
constexpr std::int32_t kMaxColumns = S_FixedPosSize_BoundsTable::kColumns - 1;

// Cuts towards zero, so 23.7 gives 23 and -2.5 gives -2. The clamp keeps large values inside the
// range of the 32-bit result.
std::int32_t Truncated(double value) {
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

bool EndsWithBlankOrHyphen(const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = ItemText(item);
    return !text.empty() && (text.back() == u' ' || text.back() == u'-');
}

// Alignments after which an indented line starts a new paragraph with a tab: none, left and
// justified (a centred or right-aligned block is never indented).
bool IndentsWithTab(const S_FixedPosSize_TextItem& item) {
    return item.paraAlign == 0 || item.paraAlign == 1 || item.paraAlign == 4;
}

double LineWidth(const S_FixedPosSize_TextItem& item) {
    return static_cast<double>(item.inkEnd) - static_cast<double>(item.left);
}

// The value at index trunc(share x count) of the values sorted from largest to smallest.
std::int32_t SampleFromTop(std::vector<std::int32_t>& values, double share) {
    // `values` must not be empty, since size() - 1 would wrap round, and the caller's vector is
    // left sorted. Of ten values, a share of 0.4 picks index 4, the fifth largest, and 0.8 picks
    // index 8, the second smallest, so one outlying edge does not decide the result.
    std::sort(values.begin(), values.end(), std::greater<>());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size()));
    return values[std::min(index, values.size() - 1)];
}

} // namespace

// This test and the next two divide the selected items that are not graphics: each such item
// passes exactly one. runningText counts only when textLine is 0.
bool C_RtfTextBlocks::InRunningBlock(const S_FixedPosSize_TextItem& item) const {
    return item.selected != 0 && item.isGraphic == 0 && item.textLine != 0;
}

bool C_RtfTextBlocks::InColumnBlock(const S_FixedPosSize_TextItem& item) const {
    return item.selected != 0 && item.isGraphic == 0 && item.textLine == 0 && item.runningText != 0;
}

bool C_RtfTextBlocks::InGrid(const S_FixedPosSize_TextItem& item) const {
    return item.selected != 0 && item.isGraphic == 0 && item.textLine == 0 && item.runningText == 0;
}

void C_RtfTextBlocks::WriteAlignmentWord(const S_FixedPosSize_TextItem& item) {
    switch (item.paraAlign) {
    case 1:
        rtf.Append("\\ql ");
        break;
    case 2:
        rtf.Append("\\qc ");
        break;
    case 3:
        rtf.Append("\\qr ");
        break;
    case 4:
        rtf.Append("\\qj ");
        break;
    default:
        break;
    }
}

void C_RtfTextBlocks::SwitchTextRunFont(std::int32_t id) {
    if (id == currentRunFont) {
        return;
    }
    currentRunFont = id;
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(id);
    if (entry == nullptr) {
        // An id the table does not know keeps the document's default face.
        rtf.Append("\\ul0\\nosupersub\\cf0\\fs24 ");
        return;
    }
    usedFontIds.insert(id);
    // White text would vanish on the page: it is written in the automatic colour (black).
    const bool white = (entry->textColour & 0xFFFFFFU) == 0xFFFFFFU;
    rtf.AppendControl("\\ul0\\nosupersub\\cf", white ? 0 : id);
    rtf.AppendControl("\\f", id);
    // \fs counts half points: a size of 10.5 gives 21, while 8 is first raised to 9 and gives 18.
    rtf.AppendControl("\\fs", Truncated(2.0 * std::max(entry->size, kSmallestFontSize)));
    // Both forms end in a blank, which closes the control word; without it, text starting with a
    // digit would lengthen the \fs number.
    rtf.Append(entry->mark != 0 ? "\\ul " : " ");
}

void C_RtfTextBlocks::WriteTextRun(const S_FixedPosSize_TextItem& item, bool cell) {
    if (cell) {
        rtf.Append('{');
        currentRunFont = 0;
    }
    std::u16string_view text = ItemText(item);
    // Outside a cell a closing hyphen is taken for a word broken at the line end: "exam-" followed
    // by "ple" becomes "example". This relies on the callers adding no blank after such an item,
    // which they check with EndsWithBlankOrHyphen.
    if (!cell && text.ends_with(u'-')) {
        text.remove_suffix(1);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        SwitchTextRunFont(i < item.fontIds.size() ? item.fontIds[i] : 0);
        if (text[i] == u'\0') {
            rtf.Append('X');
        } else {
            AppendRtfCharacter(rtf, text[i]);
        }
    }
    if (cell) {
        rtf.Append('}');
        // The group's end took the cell's font back: the next character names its own.
        currentRunFont = 0;
    }
}

// Expects `first` to pass InRunningBlock. A single indented line opens a paragraph; several in a
// row form an indented paragraph, which the next line at the left edge ends. In a left-aligned
// block with its edge at 50, lines at 40, 60, 40 break only before the 60, while 40, 60, 60, 40
// also break before the last line.
S_FixedPosSize_TextItem* C_RtfTextBlocks::WriteRunningTextBlock(S_FixedPosSize_TextItem& first) {
    rtf.Append("\\par\\pard");
    WriteAlignmentWord(first);
    const double blockLeft = page.get().Bounds().tableLeft;
    const bool tabs = IndentsWithTab(first);
    bool inIndent = false;
    bool indentRun = false;
    S_FixedPosSize_TextItem* last = &first;
    S_FixedPosSize_TextItem* item = &first;
    for (; item != nullptr && InRunningBlock(*item) && item->lineGroup == first.lineGroup;
         item = item->next) {
        last = item;
        if (item->column == 1 && item->left > blockLeft) {
            if (inIndent) {
                indentRun = true;
            } else {
                if (tabs) {
                    rtf.Append(item == &first ? "\\tab " : "\\par\\tab ");
                }
                inIndent = true;
                indentRun = false;
            }
        } else {
            if (indentRun && item->column == 1 && tabs) {
                rtf.Append("\\par ");
            }
            inIndent = false;
            indentRun = false;
        }
        WriteTextRun(*item, false);
        if (!EndsWithBlankOrHyphen(*item)) {
            rtf.Append(' ');
        }
    }
    return item == nullptr ? nullptr : last;
}

// Compares each line p of the column with the two before it, q and, above that, r. Nothing is
// tested until a third line is reached, so a column of two lines gets no marks.
void C_RtfTextBlocks::MarkParagraphEnds(S_FixedPosSize_TextItem& first, std::int32_t column) {
    S_FixedPosSize_TextItem* q = nullptr;
    S_FixedPosSize_TextItem* r = nullptr;
    double previousGap = 100000.0;
    for (S_FixedPosSize_TextItem* p = &first;
         p != nullptr && InColumnBlock(*p) && p->lineGroup == first.lineGroup; p = p->next) {
        if (p->column != column) {
            continue;
        }
        if (r != nullptr) {
            // The paragraph ends at q when p's font is smaller by more than 1.5, when both lines
            // have a commonFontId and the two differ, or when q is short beside p: widths of 200
            // and 400 give 300 > 200.
            if (FontSize(*q) - FontSize(*p) > 1.5 ||
                (q->commonFontId != 0 && p->commonFontId != 0 &&
                 q->commonFontId != p->commonFontId) ||
                LineWidth(*p) * 0.75 > LineWidth(*q)) {
                MarkParagraphEnd(*q);
            }
            if (LineWidth(*q) * 0.75 > LineWidth(*p)) {
                MarkParagraphEnd(*p);
            }
            const double gap1 = Truncated(q->baseline) - Truncated(r->baseline);
            const double gap2 = Truncated(p->baseline) - Truncated(q->baseline);
            // A gap above q that is over 1.44 times the gap below it, or the one before it, ends
            // the paragraph at r. Baselines 100, 120 and 132 give gaps of 20 and 12, and 12 x 1.44
            // = 17.28 is less than 20.
            if (gap2 * 1.44 < gap1 || previousGap * 1.44 < gap1) {
                MarkParagraphEnd(*r);
            }
            previousGap = gap1;
        }
        r = q;
        q = p;
    }
}

S_FixedPosSize_TextItem* C_RtfTextBlocks::WriteColumnBlock(S_FixedPosSize_TextItem& first) {
    S_FixedPosSize_BoundsTable& bounds = page.get().Bounds();
    const std::int32_t columns = std::clamp(bounds.maxColumn, 0, kMaxColumns);
    const auto inBlock = [&](const S_FixedPosSize_TextItem* item) {
        return item != nullptr && InColumnBlock(*item) && item->lineGroup == first.lineGroup;
    };
    std::vector<std::int32_t> counts(static_cast<std::size_t>(columns) + 1, 0);
    S_FixedPosSize_TextItem* last = &first;
    S_FixedPosSize_TextItem* end = &first;
    for (; inBlock(end); end = end->next) {
        last = end;
        if (end->empty == 0 && end->column >= 1 && end->column <= columns) {
            ++counts[static_cast<std::size_t>(end->column)];
        }
    }
    const std::int32_t most = *std::max_element(counts.begin(), counts.end());
    // Segments: a well-filled column starts one, thinner columns after it belong to it.
    std::vector<std::pair<std::int32_t, std::int32_t>> segments;
    for (std::int32_t c = 1; c <= columns; ++c) {
        // With 10, 3 and 8 filled lines the limit is 5, so columns 1 and 3 start segments and
        // column 2 joins the first. A starting column has at least one item, so the edge lists
        // sampled below are never empty.
        if (counts[static_cast<std::size_t>(c)] > most / 2) {
            segments.emplace_back(c, c);
        } else if (!segments.empty()) {
            segments.back().second = c;
        }
    }
    for (const auto& [s, e] : segments) {
        MarkParagraphEnds(first, s);
        std::vector<std::int32_t> lefts;
        std::vector<std::int32_t> rights;
        for (const S_FixedPosSize_TextItem* item = &first; inBlock(item); item = item->next) {
            if (item->column >= s && item->column <= e) {
                lefts.push_back(Truncated(item->left));
                rights.push_back(Truncated(item->right));
            }
        }
        // The width only sets the indent limit. Sampled edges of 500 and 100 give a width of 400
        // and a limit of 14.8: in a column starting at 100, a line at 114 is not indented and one
        // at 115 is.
        const double width = SampleFromTop(rights, 0.4) - SampleFromTop(lefts, 0.8);
        const double columnLeft = Truncated(bounds.ColumnLeft(s).value_or(0.0F));
        bool inIndent = false;
        bool indentRun = false;
        bool afterBlankPara = false;
        bool segmentStart = true;
        for (S_FixedPosSize_TextItem* item = &first; inBlock(item); item = item->next) {
            if (item->column < s || item->column > e) {
                continue;
            }
            if (item->column == s) {
                if (item->left > columnLeft + kIndentShare * width) {
                    if (inIndent) {
                        indentRun = true;
                    } else {
                        // A segment's first item needs no break before its tab. After a marked
                        // paragraph end the \par\par has already made the break, so neither break
                        // nor tab is written.
                        if (segmentStart) {
                            rtf.Append("\\tab ");
                        } else if (!afterBlankPara) {
                            rtf.Append("\\par\\tab ");
                        }
                        inIndent = true;
                        indentRun = false;
                    }
                } else {
                    if (indentRun && !afterBlankPara) {
                        rtf.Append("\\par ");
                    }
                    inIndent = false;
                    indentRun = false;
                }
            }
            segmentStart = false;
            WriteTextRun(*item, false);
            if (ParagraphEnds(*item)) {
                rtf.Append("\\par\\par ");
                afterBlankPara = true;
            } else {
                afterBlankPara = false;
                if (!EndsWithBlankOrHyphen(*item)) {
                    rtf.Append(' ');
                }
            }
        }
    }
    return end == nullptr ? nullptr : last;
}

// `columns` must be at least 1. Multiplying before dividing puts the last edge at exactly 8640:
// seven columns end at 1234, 2468 and so on up to 8640, while seven widths of 1234 would stop at
// 8638.
void C_RtfTextBlocks::WriteRowEnd(std::int32_t columns) {
    rtf.Append("\n{\\trowd\\trautofit1\\intbl");
    for (std::int32_t i = 0; i < columns; ++i) {
        rtf.AppendControl("\n\\cltxlrtb\\clftsWidth1\\cellx", (i + 1) * kTableWidthTwips / columns);
    }
    rtf.Append("\n\\row}");
}

S_FixedPosSize_TextItem* C_RtfTextBlocks::WriteGridTable(S_FixedPosSize_TextItem& first) {
    const auto inBlock = [&](const S_FixedPosSize_TextItem* item) {
        return item != nullptr && InGrid(*item) && item->lineGroup == first.lineGroup;
    };
    // Every row gets as many cells as the block's highest column (the bounds table's, or a
    // higher one an item names), so that all rows share one cell layout.
    std::int32_t columns = std::clamp(page.get().Bounds().maxColumn, 1, kMaxColumns);
    for (const S_FixedPosSize_TextItem* item = &first; inBlock(item); item = item->next) {
        columns = std::max(columns, std::min(item->column, kMaxColumns));
    }
    rtf.Append("\\par\\pard{");
    bool rowOpen = false;
    std::int32_t row = 0;
    std::int32_t cells = 0;
    S_FixedPosSize_TextItem* last = &first;
    S_FixedPosSize_TextItem* item = &first;
    for (; inBlock(item); item = item->next) {
        last = item;
        // A change of row number closes the open row, but only after filling it up: with four
        // columns and two cells written, two empty cells follow, so the \cell words match the
        // \cellx edges in number.
        if (!rowOpen || item->row != row) {
            if (rowOpen) {
                for (; cells < columns; ++cells) {
                    rtf.Append("\n\\cell\n");
                }
                WriteRowEnd(columns);
            }
            rtf.Append("\n\n\\trowd\\trautofit1\\intbl");
            rowOpen = true;
            row = item->row;
            cells = 0;
        }
        // Two items in one cell, or a column past the last, go into the next free cell.
        const std::int32_t column = std::clamp(item->column, cells + 1, columns);
        if (cells >= columns) {
            // No cell left in this row: the text joins the row's last cell.
            rtf.Truncate(rtf.Length() - std::string_view("\\cell").size());
            WriteTextRun(*item, true);
            rtf.Append("\\cell");
            continue;
        }
        // Columns skipped in the row become empty cells, which keeps the text under its own
        // column: after one cell, an item in column 4 gets two empty cells before it.
        for (; cells < column - 1; ++cells) {
            rtf.Append("\n{}\\cell");
        }
        cells = column;
        WriteTextRun(*item, true);
        rtf.Append("\\cell");
    }
    // No later item closes the last row, so it is filled up and closed here. This counts on
    // `first` being a grid item, which has opened a row.
    for (; cells < columns; ++cells) {
        rtf.Append("\n{}\\cell");
    }
    WriteRowEnd(columns);
    rtf.Append("\n\n}");
    return item == nullptr ? nullptr : last;
}

} // namespace Vantrel::QST
