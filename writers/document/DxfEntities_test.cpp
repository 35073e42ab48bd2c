/*
 * Checks the parts of the DXF writer on plain values, without a PDF or a reader program. The cases
 * cover palette colours, MTEXT escaping and chunking, the text frame, the file names and the walk
 * over vector paths. Most are tables of named inputs with exact expected values, and the path
 * tests look for pieces of the written group codes. Each walk starts with a new handle counter, so
 * the number of handles taken can be checked as well.
 */
#include "writers/document/DxfEntities.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/DxfAcadColor.h"
#include "writers/document/DxfGroups.h"
#include "writers/document/DxfMText.h"
#include "writers/document/DxfPageFileName.h"
#include "writers/document/WriteDxfVectorPaths.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Testing {

namespace {

using QST::S_VectorPathRecord;

// Moves on by one character after a hit, so overlapping occurrences count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

TEST(DxfAcadColorTest, PaletteAndNearestIndex) {
    struct Case {
        const char* name;
        std::int32_t index;
        QST::S_AcadRgb rgb;
    };
    // The values follow from hue steps of 15 degrees, a brightness by the last digit and, for odd
    // indices, a blend halfway to the full brightness. Index 20 has green 255 x 15/60 = 63.75;
    // index 21 lifts that to 63.75 + 191.25/2 = 159.375; index 12 is 255 x 0.65 = 165.75.
    const Case palette[] = {{"Red", 1, {255, 0, 0}},
                            {"Grey", 9, {192, 192, 192}},
                            {"FirstHue", 10, {255, 0, 0}},
                            {"HalfSat", 11, {255, 127.5, 127.5}},
                            {"Darker", 12, {165.75, 0, 0}},
                            {"Hue15", 20, {255, 63.75, 0}},
                            {"Hue15Half", 21, {255, 159.375, 127.5}},
                            {"Violet", 186, {19.125, 0, 76.5}},
                            {"Purple", 202, {124.3125, 0, 165.75}},
                            {"GreyStep", 250, {51, 51, 51}},
                            {"White", 255, {255, 255, 255}}};
    for (const Case& c : palette) {
        SCOPED_TRACE(c.name);
        const QST::S_AcadRgb got = QST::AcadPaletteColour(c.index);
        EXPECT_DOUBLE_EQ(got.red, c.rgb.red);
        EXPECT_DOUBLE_EQ(got.green, c.rgb.green);
        EXPECT_DOUBLE_EQ(got.blue, c.rgb.blue);
    }
    // Pure red matches 1 before the equally close 10; a grey of 130 lies as close to 8 (128) as
    // to 252 (132) and keeps the lower index.
    EXPECT_EQ(QST::NearestAcadColorIndex(0x0000FFU), 1);
    EXPECT_EQ(QST::NearestAcadColorIndex(0x828282U), 8);
    EXPECT_EQ(QST::NearestAcadColorIndex(0xFF0000U), 5); // 0x00BBGGRR: blue
    // The input has blue in the high byte and the result has red there, so 60, 3F, 20 turns into
    // 20, 3F, 60.
    EXPECT_EQ(QST::DxfTrueColour(0x603F20U), 0x203F60U);
}

TEST(DxfMTextTest, CharactersAreEscapedAndChunked) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    // A caret starts a control code in MTEXT, so a literal one is followed by a space and a tab
    // becomes ^I. CR, LF and the pair CR LF each give a single \P. A surrogate without its partner
    // becomes U+FFFD, which keeps the output valid UTF-8.
    const Case cases[] = {
        {"Markup", u"a\\b{c}d^e", "a\\\\b\\{c\\}d^ e"},
        {"Breaks", u"1\n2\r3\r\n4\t5", "1\\P2\\P3\\P4^I5"},
        {"ControlsDropped", std::u16string(u"x") + char16_t{0} + u"\x01y\x7F", "xy"},
        {"Utf8", u"\u20AC\u00FF\U0001F600", "\xE2\x82\xAC\xC3\xBF\xF0\x9F\x98\x80"},
        {"LoneSurrogate", std::u16string(1, char16_t{0xD800}), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QST::DxfMTextCharacters(c.text), c.expected);
    }
    // Backslash, braces, semicolon and bar are removed, not escaped, since the name stands inside
    // a font code that they would break.
    EXPECT_EQ(QST::DxfFontCodeName(u"A&B {X}; \\Y|Z"), "A&B X YZ");

    // 249 ASCII bytes then a three-byte euro: the euro starts the second chunk; an escape at
    // the edge stays whole.
    std::string value(249, 'a');
    value += "\xE2\x82\xAC";
    value += std::string(248, 'b') + "\\P" + "tail";
    std::string out;
    QST::AppendDxfTextGroups(out, value);
    // A chunk holds at most 250 bytes. The euro would make the first one 252, so it moves on; the
    // second is then full with 3 + 247 bytes. Leading chunks use code 3 and the last one code 1.
    EXPECT_EQ(out, "  3\n" + std::string(249, 'a') + "\n  3\n\xE2\x82\xAC" + std::string(247, 'b') +
                       "\n  1\nb\\Ptail\n");
}

TEST(DxfMTextTest, HeightAndInsertionFollowTheItemBox) {
    // A 12-point item in a 16-point box on a 792-point page: height 12 x 17/23, inserted 2/23 of
    // the box below its top.
    QST::S_FixedPosSize_TextItem item(72.0F, 100.0F, 172.0F, 84.0F, 0);
    item.meanFontSize = 12.0;
    const QST::S_DxfTextFrame frame = QST::DxfTextFrame(item, 792.0, 0.0);
    // In numbers, the height is about 8.87 points and the insertion lies about 1.39 points below
    // the box top, at y 706.61 from the page's bottom.
    EXPECT_NEAR(frame.heightPt, 12.0 * 17 / 23, 1e-9);
    EXPECT_NEAR(frame.yPt, 792.0 - 84.0 - 2.0 * 16 / 23, 1e-9);
    EXPECT_DOUBLE_EQ(frame.xPt, 72.0);
    // Measured twice as wide as the box: the height halves.
    EXPECT_NEAR(QST::DxfTextFrame(item, 792.0, 200.0).heightPt, 12.0 * 17 / 23 / 2, 1e-9);
}

TEST(DxfPageFileNameTest, OneFilePerPage) {
    struct Case {
        const char* name;
        const char* target;
        std::int32_t kind;
        bool multiPage;
        const char* expected;
    };
    // The page number, 3 throughout, is added only for a document of several pages. A missing
    // extension becomes ".dxf", a DWG one is replaced and a foreign one is kept. A leading dot in
    // the name or a dot in a folder does not count as an extension.
    const Case cases[] = {
        {"MultiPage", "/d/plan.dxf", 1, true, "/d/plan_3.dxf"},
        {"OnePage", "/d/plan.dxf", 2, false, "/d/plan.dxf"},
        {"NoExtensionDwg", "/d/plan", 3, true, "/d/plan_3.dxf"},
        {"DwgNamedDxf", "/d/plan.DWG", 4, false, "/d/plan.dxf"},
        {"OtherExtension", "/d/plan.txt", 1, true, "/d/plan_3.txt"},
        {"HiddenName", "/d/.plan", 1, false, "/d/.plan.dxf"},
        {"DotInFolder", "/d.x/plan", 1, false, "/d.x/plan.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QST::DxfPageFileName(c.target, c.kind, 3, c.multiPage).string(), c.expected);
    }
}

// Takes the points as x1, y1, x2, y2 and reorders them for the record, which holds both x values
// first. Coordinates are twips, so 20 is one point.
S_VectorPathRecord Seg(std::int32_t x1,
                       std::int32_t y1,
                       std::int32_t x2,
                       std::int32_t y2,
                       std::int32_t colour = 0,
                       std::int32_t stamp = 1) {
    return {S_VectorPathRecord::kSegment, x1, x2, y1, y2, 12700, colour, stamp};
}

TEST(WriteDxfVectorPathsTest, ChainsSegmentsAndWritesHatchesWhole) {
    // One drawing unit per point on a page 100 points high: y 200 twips is 10 points from the top
    // and is written as 90.000.
    const QST::S_DxfPlacement placement{1.0, 0.0, 0.0, 100.0};
    struct Case {
        const char* name;
        std::vector<S_VectorPathRecord> records;
        std::size_t entities;
        std::vector<std::string> pieces;
    };
    // Announces three vertices; the outline's colour comes from the vertex records that follow,
    // not from this one.
    const S_VectorPathRecord header{S_VectorPathRecord::kFigureHeader, 0, 200, 0, 200, 0, 3, 2};
    const auto vertex = [](std::int32_t kind, std::int32_t x, std::int32_t y) {
        return S_VectorPathRecord{kind, x, 0, y, 0, 0, 0x00FF00, 2};
    };
    // Segments of one colour that share an end join into one polyline, even if the next is stored
    // backwards: 40 to 20 after 0 to 20 still gives three points, the last at 2.000. A change of
    // colour starts a new polyline. A figure header without vertices writes nothing.
    const Case cases[] = {
        {"TouchingChain", {Seg(0, 0, 20, 0), Seg(20, 0, 20, 40)}, 1, {" 90\n3\n"}},
        {"ReversedNext", {Seg(0, 0, 20, 0), Seg(40, 0, 20, 0)}, 1, {" 90\n3\n", " 10\n2.000\n"}},
        {"ColoursDiffer", {Seg(0, 0, 20, 0), Seg(20, 0, 40, 0, 0xFF)}, 2, {" 90\n2\n"}},
        {"Triangle",
         {header, vertex(2, 0, 0), vertex(2, 200, 0), vertex(3, 0, 200)},
         1,
         {"HATCH", " 93\n3\n", " 62\n3\n", "420\n65280\n", " 20\n90.000\n"}},
        {"EmptyOutlineDropped", {{S_VectorPathRecord::kFigureHeader, 0, 0, 0, 0, 0, 0, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        QST::C_DxfHandles handles;
        QST::S_DxfPathWalk walk;
        EXPECT_EQ(QST::WriteDxfVectorPaths(out, handles, c.records, walk, placement, {}, true),
                  c.entities);
        // The walk must pass every record, including those that gave no entity, or a later call
        // would meet them again.
        EXPECT_EQ(walk.position, c.records.size());
        for (const std::string& piece : c.pieces) {
            EXPECT_NE(out.find(piece), std::string::npos) << piece << " in\n" << out;
        }
    }
    // 1001 touching segments make one polyline of 1001 points and then one of two; a drawing
    // order limit stops before the later path.
    std::vector<S_VectorPathRecord> chain;
    // These segments have 1002 points in a row. The first polyline stops at 1001, and the second
    // repeats its last point so that the line has no gap.
    for (std::int32_t i = 0; i < 1001; ++i) {
        chain.push_back(Seg(i * 20, 0, (i + 1) * 20, 0));
    }
    chain.push_back(Seg(0, 100, 20, 100, 0, 9));
    std::string out;
    QST::C_DxfHandles handles;
    // Starts at the first record with stamp limit 9. The limit is exclusive, so the last segment,
    // stamped 9 itself, has to wait.
    QST::S_DxfPathWalk walk{0, 9};
    EXPECT_EQ(QST::WriteDxfVectorPaths(out, handles, chain, walk, placement, {}, false), 2U);
    EXPECT_EQ(Count(out, " 90\n1001\n"), 1U);
    EXPECT_EQ(Count(out, " 90\n2\n"), 1U);
    // Stands on the held-back segment, where the next call with a higher limit would go on.
    EXPECT_EQ(walk.position, 1001U);
    // Two polylines took exactly two handles.
    EXPECT_EQ(handles.Next(), QST::kDxfFirstEntityHandle + 2);
}

} // namespace

} // namespace Vantrel::Testing
