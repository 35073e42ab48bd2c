/*
 * Builds path records by hand, runs them through the writer and reads shapes back out of the RTF
 * text, by searching for fragments or by parsing vertex lists. The tests cover how segments join,
 * how long chains are cut, sizes in twips, stopping at a stamp, and the order and anchoring of
 * bands. The last test covers DetectUnderlines, which yields consumed lines of the kind the writer
 * leaves out.
 */
#include "writers/document/C_VectorShapeWriter.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/S_PathRecord.h"
#include "convert/model/testing/TestPage.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/DetectUnderlines.h"

#include <gtest/gtest.h>
#include <regex>

namespace Vantrel::QST {
namespace {

using Records = std::vector<std::unique_ptr<PageRecord>>;

// Takes the two ends as x, y pairs, but the record's constructor wants both x values before both y
// values.
void Segment(Records& records,
             std::int32_t x1,
             std::int32_t y1,
             std::int32_t x2,
             std::int32_t y2,
             std::int32_t colour = 0x0000FF,
             std::int32_t stamp = 5) {
    records.push_back(std::make_unique<S_PathRecord>(S_PathRecord::kSegment, x1, x2, y1, y2, 12700,
                                                     colour, stamp));
}

// A filled figure: its box and points, the last one closing on the first.
void Figure(Records& records, const std::vector<std::pair<int, int>>& points, std::int32_t stamp) {
    // Needs at least one point, since the box starts from the first.
    int left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The header carries the number of points where the other records carry a colour, so the fill
    // colour is set on the points below.
    records.push_back(
        std::make_unique<S_PathRecord>(S_PathRecord::kFigureHeader, left, right, top, bottom, 0,
                                       static_cast<std::int32_t>(points.size()), stamp));
    for (std::size_t i = 0; i < points.size(); ++i) {
        records.push_back(std::make_unique<S_PathRecord>(
            i + 1 == points.size() ? S_PathRecord::kFigureEnd : S_PathRecord::kFigurePoint,
            points[i].first, 0, points[i].second, 0, 0, 0x00FF00, stamp));
    }
}

std::string Written(const Records& records, std::vector<S_ConsumedLine> consumed = {}) {
    C_RtfOutput rtf;
    C_VectorShapeWriter writer(rtf, records, std::move(consumed));
    writer.WriteBefore(-1);
    // Checks in every test that uses this helper that no record stopped the writer.
    EXPECT_TRUE(writer.Finished());
    return std::string(rtf.Text());
}

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The vertex lists of the freeforms written, in order.
std::vector<std::vector<std::pair<int, int>>> Vertices(const std::string& rtf) {
    std::vector<std::vector<std::pair<int, int>>> shapes;
    // Captures the declared number of vertices and the list itself, so the two can be compared
    // below.
    const std::regex list(R"(pVerticies\}\{\\sv 8;(\d+)((;\(-?\d+,-?\d+\))*))");
    const std::regex point(R"(\((-?\d+),(-?\d+)\))");
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), list); it != std::sregex_iterator();
         ++it) {
        shapes.emplace_back();
        const std::string points = (*it)[2];
        for (auto p = std::sregex_iterator(points.begin(), points.end(), point);
             p != std::sregex_iterator(); ++p) {
            shapes.back().emplace_back(std::stoi((*p)[1]), std::stoi((*p)[2]));
        }
        // A reader relies on the declared count, so it must agree with the vertices that follow.
        EXPECT_EQ(std::to_string(shapes.back().size()), (*it)[1].str());
    }
    return shapes;
}

TEST(VectorShapeWriterTest, TouchingSegmentsOfOneStyleChainAndOthersStayLines) {
    struct Case {
        const char* what;
        std::function<void(Records&)> make;
        std::size_t lines;
        std::vector<std::size_t> freeformPoints;
    };
    const Case cases[] = {
        {"two touching segments, one style: one freeform of three points",
         [](Records& r) {
             Segment(r, 10, 10, 20, 10);
             Segment(r, 20, 10, 20, 30);
         },
         0,
         {3}},
        {"two colours: two lines",
         [](Records& r) {
             Segment(r, 10, 10, 20, 10);
             Segment(r, 20, 10, 20, 30, 0xFF0000);
         },
         2,
         {}},
        {"two drawings: two lines",
         [](Records& r) {
             Segment(r, 10, 10, 20, 10);
             Segment(r, 20, 10, 20, 30, 0x0000FF, 6);
         },
         2,
         {}},
        {"a segment drawn backwards is joined reversed",
         [](Records& r) {
             // The second segment ends where the first does, at (20,10), so it is turned round and
             // the chain goes on to (30,40), where the third starts. That makes four points from
             // three segments.
             Segment(r, 10, 10, 20, 10);
             Segment(r, 30, 40, 20, 10);
             Segment(r, 30, 40, 50, 40);
         },
         0,
         {4}},
        {"apart segments: lines",
         [](Records& r) {
             Segment(r, 10, 10, 20, 10);
             Segment(r, 25, 10, 30, 10);
         },
         2,
         {}},
    };
    for (const Case& c : cases) {
        Records records;
        c.make(records);
        const std::string rtf = Written(records);
        // Counts lines by their shape type, 20. A freeform one point wide would match too, through
        // its width of 20 twips, so the cases use larger boxes.
        EXPECT_EQ(CountOf(rtf, "{\\sv 20}"), c.lines) << c.what;
        std::vector<std::size_t> sizes;
        for (const auto& shape : Vertices(rtf)) {
            sizes.push_back(shape.size());
        }
        EXPECT_EQ(sizes, c.freeformPoints) << c.what;
    }
}

TEST(VectorShapeWriterTest, ALongChainGoesOnAtTheLastPointOfEachPiece) {
    Records records;
    // 1,001 touching segments: 1,002 points along a zigzag.
    for (int i = 0; i < 1001; ++i) {
        // Each segment starts where the one before ended, and the alternating y makes every joint
        // a real corner.
        Segment(records, i, i % 2, i + 1, (i + 1) % 2);
    }
    const auto shapes = Vertices(Written(records));
    ASSERT_EQ(shapes.size(), 2U);
    // The first piece holds points 0 to 999. The second repeats point 999 and adds 1000 and 1001,
    // so it has three.
    EXPECT_EQ(shapes[0].size(), C_VectorShapeWriter::kMaxChainPoints);
    // The second piece starts where the first ends: 999, then 1000 to 1001.
    EXPECT_EQ(shapes[1].size(), 1002U - C_VectorShapeWriter::kMaxChainPoints + 1);
    // The shared point is counted in both pieces, hence the one taken off.
    EXPECT_EQ(shapes[0].size() + shapes[1].size() - 1, 1002U);
}

TEST(VectorShapeWriterTest, AFilledRectangleKeepsItsSizeInTwips) {
    Records records;
    // 100 x 50 points at (72, 100).
    Figure(records, {{72, 100}, {172, 100}, {172, 150}, {72, 150}, {72, 100}}, 9);
    const std::string rtf = Written(records);
    // Each edge is its point value times 20: 72 gives 1440, 100 gives 2000, 172 gives 3440 and 150
    // gives 3000.
    EXPECT_NE(rtf.find("\\shpleft1440\\shptop2000\\shpright3440\\shpbottom3000"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\sn geoRight}{\\sv 2000}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\sn geoBottom}{\\sv 1000}"), std::string::npos);
    // Vertices are relative to the box's corner, so the rectangle starts at (0,0) wherever it
    // stands on the page.
    EXPECT_NE(rtf.find("8;5;(0,0);(2000,0);(2000,1000);(0,1000);(0,0)"), std::string::npos);
    // A move, four lines, the close and the end.
    EXPECT_NE(rtf.find("{\\sv 2;7;16384;1;1;1;1;24577;32768}"), std::string::npos);
    // 65280 is 0x00FF00, the colour given to the points; the header's value would have been 5, the
    // number of points.
    EXPECT_NE(rtf.find("{\\sn fillColor}{\\sv 65280}"), std::string::npos);
    EXPECT_NE(rtf.find("\\shpz9"), std::string::npos);

    // Two subpaths: one move each.
    Records two;
    // The fourth point returns to (0,0) and closes the first subpath, so (20,20) opens the second
    // although one header covers all eight points.
    Figure(two, {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {20, 20}, {30, 20}, {30, 30}, {20, 20}}, 3);
    const std::string both = Written(two);
    EXPECT_EQ(CountOf(both, ";16384"), 2U) << both;
}

TEST(VectorShapeWriterTest, TheLimitStopsAtTheFirstLaterDrawingAndConsumedLinesAreLeftOut) {
    Records records;
    Segment(records, 0, 0, 10, 0, 0, 1);
    Segment(records, 0, 50, 10, 50, 0, 4);
    Segment(records, 100, 200, 200, 200, 0, 7); // an underline
    C_RtfOutput rtf;
    // The line lies 0.4 points from the third segment and reaches 5 points past both of its ends,
    // so that segment counts as consumed.
    C_VectorShapeWriter writer(rtf, records, {{95, 205, 200.4, -1}});
    // Only the segment of stamp 1 is written: the limit itself is excluded, so stamp 4 has to
    // wait.
    writer.WriteBefore(4);
    EXPECT_EQ(writer.ShapesWritten(), 1);
    EXPECT_FALSE(writer.Finished());
    writer.WriteBefore(-1);
    // The count rises by one though two records were left: the consumed one moves the cursor but
    // writes no shape.
    EXPECT_EQ(writer.ShapesWritten(), 2);
    EXPECT_TRUE(writer.Finished());
}

TEST(VectorShapeWriterTest, BandsGoDownThePageEachInDrawingOrderFromItsParagraph) {
    Records records;
    Segment(records, 10, 500, 50, 500, 0, 1); // alone, far down
    Segment(records, 10, 100, 10, 120, 0, 3); // a band with the next, which reaches into it
    Segment(records, 20, 110, 60, 110, 0, 2);
    C_RtfOutput rtf;
    C_VectorShapeWriter writer(rtf, records);
    // Tops in order are 100, 110 and 500. The first drawing reaches down to 120, so the second
    // joins its band, and the third stands alone.
    writer.ArrangeInBands();
    writer.WriteBandsAbove(100); // no band starts above 100
    EXPECT_EQ(writer.ShapesWritten(), 0);
    // The band starts at 100 and is written whole, including the drawing at 110, which lies below
    // the limit.
    writer.WriteBandsAbove(105);
    EXPECT_EQ(writer.ShapesWritten(), 2);
    const std::string first(rtf.Text());
    // Painted in the page's order: the drawing of stamp 2 first.
    ASSERT_NE(first.find("\\shpz2"), std::string::npos);
    EXPECT_LT(first.find("\\shpz2"), first.find("\\shpz3"));
    EXPECT_EQ(CountOf(first, "\\shpbypage"), 2U);
    // From a paragraph 1000 twips down the page: the line at 500 points stands 9000 below it.
    writer.SetParagraphOffset(1000);
    // The line at 500 points is 10000 twips down the page, and 1000 less from the paragraph. Its
    // right edge stays 50 times 20, as the offset is vertical only.
    writer.WriteBandsAbove(1000);
    EXPECT_TRUE(writer.Finished());
    // Cuts off what was written earlier, so the check sees only the shape placed after the offset
    // was set.
    const std::string last = std::string(rtf.Text()).substr(first.size());
    EXPECT_NE(last.find("\\shptop9000\\shpright1000\\shpbottom9000\\shpfhdr0\\shpbxpage"
                        "\\shpbypara"),
              std::string::npos)
        << last;
}

TEST(DetectUnderlinesTest, ALineUnderMiddleLettersUnderlinesJustThose) {
    struct Case {
        const char* what;
        double ruleY;
        double x1;
        double x2;
        std::vector<int> underlined;
    };
    // "abcdef" from x 100, 10 points a letter, baseline 300.
    const Case cases[] = {
        {"2 points below, letters c to e", 302, 121, 150, {0, 0, 1, 1, 1, 0}},
        {"4 points away: nothing", 304, 121, 150, {0, 0, 0, 0, 0, 0}},
        {"the whole word", 301, 98, 161, {1, 1, 1, 1, 1, 1}},
        {"longer than the item by 6: nothing", 301, 94, 161, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        S_FixedPosSize_FontTable fonts;
        const std::int32_t plain = fonts.FindOrAdd(u'a', 10.0, 0xFF000000U, nullptr);
        S_FixedPosSize_TextItem item(100, 300, 160, 290, 0);
        // The item is filled directly, so the length, the font ids and the positions must agree
        // with the six letters.
        item.text = {u'a', u'b', u'c', u'd', u'e', u'f'};
        item.length = 6;
        item.fontIds.assign(6, plain);
        item.xPositions = {100, 110, 120, 130, 140, 150};
        Testing::TestPage page;
        page.CaptureRuleTables().hRules[0] = {c.x1, c.x2, c.ruleY, -1};
        page.hRuleCount = 1;
        const std::vector<S_ConsumedLine> consumed = DetectUnderlines(page, &item, 1, fonts);
        std::vector<int> underlined;
        // An underlined letter shows as a font id other than the one it started with, so the test
        // needs no knowledge of the new font.
        for (const std::int32_t id : item.fontIds) {
            underlined.push_back(id != plain ? 1 : 0);
        }
        EXPECT_EQ(underlined, c.underlined) << c.what;
        const bool any =
            std::find(c.underlined.begin(), c.underlined.end(), 1) != c.underlined.end();
        // A line that underlines nothing must not be reported as consumed, or the drawing would
        // lose it.
        EXPECT_EQ(consumed.size(), any ? 1U : 0U) << c.what;
    }
}

} // namespace
} // namespace Vantrel::QST
