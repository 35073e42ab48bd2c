/*
 * Hand-made text items go through the block writers of C_RtfTextBlocks, and the RTF that comes out
 * is compared character for character, or the paragraph marks left on the items are checked. Page
 * supplies the fonts, page content, output and writer that the tests share. AnalysePage,
 * BuildReadingGrid and ComputeTableBounds do not run here, so each test sets the flags, rows,
 * columns and bounds it relies on itself. A change in the order or spacing of the RTF words
 * therefore fails these tests even where a reader would show the same document.
 */
#include "writers/document/C_RtfTextBlocks.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/testing/FakeFonts.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

// \fs counts half points, so the 10 points of font 1 become \fs20. The final blank ends the last
// control word and is not text.
constexpr const char* kFont1 = "\\ul0\\nosupersub\\cf1\\f1\\fs20 ";

struct Line {
    std::u16string text;
    float left = 72.0F;
    float baseline = 100.0F;
    std::int32_t row = 1;
    std::int32_t column = 1;
    float width = 300.0F;
};

// Items of one page, linked in the given order, every one selected, in font 1 (10 points).
class Page {
  public:
    Page() { fonts.Add(1, u"Arial", 10.0); }

    // Links only the items of one call to each other; a list made by a second call has to be
    // joined by the test. With textLine and paragraphBlock both 0 the items count as grid cells.
    std::vector<S_FixedPosSize_TextItem*>
    Add(const std::vector<Line>& lines, std::uint8_t textLine, std::uint8_t paragraphBlock) {
        std::vector<S_FixedPosSize_TextItem*> items;
        for (const Line& line : lines) {
            // The default line spans 72 to 372 across and 90 to 100 down.
            auto item = std::make_unique<S_FixedPosSize_TextItem>(
                line.left, line.baseline, line.left + line.width, line.baseline - 10.0F, 0);
            for (const char16_t c : line.text) {
                item->AppendCharacter(c, 1, 0.0F);
            }
            item->empty = 0;
            item->selected = 1;
            item->meanFontSize = 10.0;
            item->commonFontId = 1;
            item->inkEnd = item->right;
            item->textLine = textLine;
            item->runningText = paragraphBlock;
            item->lineGroup = 0;
            item->row = line.row;
            item->column = line.column;
            // The content takes ownership, so the returned pointers are good only as long as the
            // Page lives.
            items.push_back(content.AdoptItem(std::move(item)));
            if (items.size() > 1) {
                items[items.size() - 2]->next = items.back();
                items.back()->prev = items[items.size() - 2];
            }
        }
        return items;
    }

    // The blocks writer keeps references to the three members before it, so it has to stay last.
    Testing::FakeFonts fonts;
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr};
    C_RtfOutput rtf;
    C_RtfTextBlocks blocks{rtf, fonts, content};
};

std::string RowEnd(int columns) {
    std::string end = "\n{\\trowd\\trautofit1\\intbl";
    for (int i = 1; i <= columns; ++i) {
        // Multiplying before dividing keeps the last edge at 8640 for any column count; five
        // columns give 1728, 3456, 5184, 6912 and 8640.
        end += "\n\\cltxlrtb\\clftsWidth1\\cellx" + std::to_string(i * 8640 / columns);
    }
    return end + "\n\\row}";
}

// Rows of a 5-column block with cells in columns 2 and 4 only: the empty cells before and
// between are "{}\cell"; the missing last cell is a bare "\cell" while another row follows and
// "{}\cell" in the block's last row, and every row ends with the five equal column widths.
TEST(CRtfTextBlocksTest, SparseGridRowsKeepTheirColumns) {
    Page page;
    const auto items = page.Add({{u"b", 100, 100, 1, 2},
                                 {u"d", 300, 100, 1, 4},
                                 {u"b2", 100, 120, 2, 2},
                                 {u"d2", 300, 120, 2, 4}},
                                0, 0);
    // No item stands in column 5, so the fifth cell of each row can come only from this bound.
    page.content.Bounds().maxColumn = 5;
    // Null, because the block reaches the end of the list.
    EXPECT_EQ(page.blocks.WriteGridTable(*items[0]), nullptr);
    // Each cell is a group of its own, and closing a group drops its formatting, so every cell
    // names the font again.
    const std::string cell = std::string("{") + kFont1;
    const std::string expected =
        "\\par\\pard{\n\n\\trowd\\trautofit1\\intbl\n{}\\cell" + cell + "b}\\cell\n{}\\cell" +
        cell + "d}\\cell\n\\cell\n" + RowEnd(5) + "\n\n\\trowd\\trautofit1\\intbl\n{}\\cell" +
        cell + "b2}\\cell\n{}\\cell" + cell + "d2}\\cell\n{}\\cell" + RowEnd(5) + "\n\n}";
    EXPECT_EQ(page.rtf.Text(), expected);
}

TEST(CRtfTextBlocksTest, TextRunsEscapeJoinAndKeepTheSmallestSize) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int32_t font;
        bool cell;
        std::string expected;
    };
    const Case cases[] = {
        {"Markup", u"a{b}c\\", 1, false, std::string(kFont1) + "a\\{b\\}c\\\\"},
        {"BeyondLatin1", u"\u20AC\uFF01", 1, false, std::string(kFont1) + "\\u8364?\\u-255?"},
        {"HyphenJoins", u"join-", 1, false, std::string(kFont1) + "join"},
        {"CellKeepsHyphen", u"cell-", 1, true, std::string("{") + kFont1 + "cell-}"},
        {"WhiteSmallText", u"w", 2, false, "\\ul0\\nosupersub\\cf0\\f2\\fs18 w"},
        {"UnknownFont", u"u", 7, false, "\\ul0\\nosupersub\\cf0\\fs24 u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Page for each case starts with empty output and no current font, so the full font
        // words are expected every time.
        Page page;
        page.fonts.Add(2, u"Arial", 7.0, 0xFFFFFF);
        S_FixedPosSize_TextItem item(0, 10, 10, 0, 0);
        for (const char16_t ch : c.text) {
            item.AppendCharacter(ch, c.font, 0.0F);
        }
        page.blocks.WriteTextRun(item, c.cell);
        EXPECT_EQ(page.rtf.Text(), c.expected);
    }
}

// Running lines join into one paragraph (a hyphen joins without a blank); an indented line
// starts a new one with a tab.
TEST(CRtfTextBlocksTest, RunningTextJoinsLinesAndIndentsStartParagraphs) {
    Page page;
    const auto items = page.Add({{u"The first line", 72, 100},
                                 {u"runs into a para-", 72, 112},
                                 {u"graph.", 72, 124},
                                 {u"Indented start", 90, 136},
                                 {u"and more.", 72, 148}},
                                1, 0);
    const auto grid = page.Add({{u"cell", 72, 170}}, 0, 0);
    // The grid cell ends the running block, so the writer returns the last running line instead of
    // null.
    items.back()->next = grid[0];
    for (S_FixedPosSize_TextItem* item : items) {
        item->paraAlign = 1;
    }
    // The fourth line starts at 90, which is 18 right of this edge, and so opens a paragraph.
    page.content.Bounds().tableLeft = 72;
    EXPECT_EQ(page.blocks.WriteRunningTextBlock(*items[0]), items.back());
    EXPECT_EQ(page.rtf.Text(),
              std::string("\\par\\pard\\ql ") + kFont1 +
                  "The first line runs into a paragraph. \\par\\tab Indented start and more. ");
}

TEST(CRtfTextBlocksTest, ParagraphEndsComeFromGapsAndShortLines) {
    struct Case {
        const char* name;
        std::vector<float> baselines;
        std::vector<float> widths;
        std::vector<bool> ends;
    };
    // The mark belongs on the line before the break. In WiderGap the step from 124 to 150 is 26
    // instead of 12, so the third line ends a paragraph; in ShortLine the third line is 100 wide
    // among lines of 300. The block's last line stays unmarked in every case.
    const Case cases[] = {
        {"Even", {100, 112, 124, 136, 148}, {300, 300, 300, 300, 300}, {0, 0, 0, 0, 0}},
        {"WiderGap", {100, 112, 124, 150, 162}, {300, 300, 300, 300, 300}, {0, 0, 1, 0, 0}},
        {"ShortLine", {100, 112, 124, 136, 148}, {300, 300, 100, 300, 300}, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        std::vector<Line> lines;
        for (std::size_t i = 0; i < c.baselines.size(); ++i) {
            lines.push_back(
                {u"words", 72, c.baselines[i], static_cast<std::int32_t>(i + 1), 1, c.widths[i]});
        }
        const auto items = page.Add(lines, 0, 1);
        page.blocks.MarkParagraphEnds(*items[0], 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(ParagraphEnds(*items[i]), c.ends[i]) << i;
        }
    }
}

} // namespace

} // namespace Vantrel::QST
