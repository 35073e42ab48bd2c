/*
 * Checks the script text that WriteVectorScript produces and the rectangle test it relies on. A
 * table of records is run through the writer and compared with the exact text between the script
 * tags, line ends included. IsRectanglePolygon is then called directly, for the tolerance and the
 * rewritten vectors.
 */
#include "writers/sheet/HtmlVectorScript.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

constexpr std::int32_t kRed = 0x0000FF; // 0x00BBGGRR
constexpr std::int32_t kBlue = 0xFF0000;

struct ScriptCase {
    const char* name;
    std::vector<S_HtmlPathRecord> records;
    std::string calls; // the script between its tags
};

// Builds the usual three lines for one filled shape: colour, call, paint. Stroked lines need
// setStroke in between, so their cases spell the text out.
std::string Paint(std::string_view colour, std::string_view call) {
    return "jg.setColor(\"" + std::string(colour) + "\");\r\n" + std::string(call) +
           ";\r\njg.paint();\r\n";
}

TEST(HtmlVectorScriptTest, RecordsBecomeDrawingCallsInPoints) {
    // The horizontal rule runs from 1440 / 20 = 72 to 360 points, so it is 288 wide. The rectangle
    // polygon has a vertex at y 11 beside one at 10, which the tolerance accepts; its width is 100
    // - 10 + 1 = 91.
    const std::vector<ScriptCase> cases = {
        // A 0.5-point horizontal rule: a rectangle one point high.
        {"ThinHorizontalRuleIsFillRect",
         {{0, 1440, 2000, 7200, 2000, 6350, kRed}},
         Paint("#ff0000", "jg.fillRect(72,100,288,1)")},
        {"VerticalRuleTakesPenWidth",
         {{0, 200, 400, 210, 2400, 25400, kBlue}},
         Paint("#0000ff", "jg.fillRect(10,20,2,100)")},
        {"SlantedLineIsStroked",
         {{0, 0, 0, 2000, 1000, 12700, 0}},
         "jg.setColor(\"#000000\");\r\njg.setStroke(1.00);\r\njg.drawLine(0,0,100,50);\r\n"
         "jg.paint();\r\n"},
        {"NegativeLineCoordinatesBecomeZero",
         {{0, -400, -400, 2000, 1000, 12700, 0}},
         "jg.setColor(\"#000000\");\r\njg.setStroke(1.00);\r\njg.drawLine(0,0,100,50);\r\n"
         "jg.paint();\r\n"},
        {"RectanglePolygonIsFillRect",
         {{1, 0, 0, 0, 0, 0, 4},
          {2, 200, 200, 0, 0, 0, 0},
          {2, 2000, 220, 0, 0, 0, 0},
          {2, 2000, 1000, 0, 0, 0, 0},
          {3, 200, 1000, 0, 0, 0, kRed}},
         Paint("#ff0000", "jg.fillRect(10,10,91,41)")},
        {"TriangleIsPolygon",
         {{1, 0, 0, 0, 0, 0, 3},
          {2, 0, 0, 0, 0, 0, 0},
          {2, 2000, 0, 0, 0, 0, 0},
          {3, 1000, 2000, 0, 0, 0, kBlue}},
         Paint("#0000ff", "jg.fillPolygon(new Array(0,100,50),new Array(0,0,100))")},
        {"UnfinishedPolygonDropped",
         {{1, 0, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 0, 0}, {2, 2000, 0, 0, 0, 0, 0}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_TRUE(WriteVectorScript(c.records, out));
        EXPECT_EQ(out, "<script type=\"text/javascript\">\r\n" + c.calls + "</script>\r\n");
    }
    std::string none;
    // Without records not even the script tags may appear.
    EXPECT_FALSE(WriteVectorScript({}, none));
    EXPECT_TRUE(none.empty());
}

TEST(HtmlVectorScriptTest, RectangleTestAllowsOneUnitAndRefusesOtherShapes) {
    // Each point is at most 1 off a corner of the box 10 to 51 by 20 to 60, hence the width 42 and
    // height 41.
    std::vector<std::int32_t> xs{10, 50, 51, 11};
    std::vector<std::int32_t> ys{20, 21, 60, 60};
    ASSERT_TRUE(IsRectanglePolygon(xs, ys));
    EXPECT_EQ(xs, (std::vector<std::int32_t>{10, 42}));
    EXPECT_EQ(ys, (std::vector<std::int32_t>{20, 41}));
    std::vector<std::int32_t> diamondX{30, 60, 30, 0};
    std::vector<std::int32_t> diamondY{0, 30, 60, 30};
    EXPECT_FALSE(IsRectanglePolygon(diamondX, diamondY));
    // An L shape touches every corner region of its box but has a point inside it.
    std::vector<std::int32_t> lx{0, 10, 10, 5, 5, 0};
    std::vector<std::int32_t> ly{0, 0, 10, 10, 5, 5};
    // The box is 0 to 10 both ways and no point is within 1 of its corner (0, 10).
    EXPECT_FALSE(IsRectanglePolygon(lx, ly));
}

} // namespace
} // namespace Vantrel::QST
