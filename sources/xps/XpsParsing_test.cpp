/*
 * Runs the XPS text parsers on literal strings and compares the results with values worked out by
 * hand. No package is opened and no state passes between tests, so each can run alone and in any
 * order. Malformed input has two expected outcomes: most parsers return nullopt or keep what they
 * read so far, while input past a limit throws C_XPS_Exception. Both limit checks pair an accepted
 * input with a refused one.
 */
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/XpsColour.h"
#include "sources/xps/XpsGeometry.h"
#include "sources/xps/XpsGlyphIndices.h"
#include "sources/xps/XpsText.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// One row of the URI table; a nullopt `part` means that the URI must be refused.
struct UriCase {
    const char* name;
    const char* base;
    const char* uri;
    std::optional<std::string> part;
};

TEST(XpsParsingTest, PartUrisResolveInsideThePackageOnly) {
    // UpAndDecoded climbs exactly to the root: the base folder has three segments and three ".."
    // remove them. AboveTheRoot has only two segments to remove, so its third ".." is refused.
    // EncodedDots would name "/x" if its dots were written plainly, but is refused because they
    // are percent-encoded.
    const UriCase cases[] = {
        {"Relative", "/Documents/1/FixedDoc.fdoc", "Pages/1.fpage", "/Documents/1/Pages/1.fpage"},
        {"Absolute", "/Documents/1/FixedDoc.fdoc", "/Documents/1/Pages/1.fpage",
         "/Documents/1/Pages/1.fpage"},
        {"UpAndDecoded", "/Documents/1/Pages/1.fpage", "../../../Resources/a%20b.odttf#x",
         "/Resources/a b.odttf"},
        {"AboveTheRoot", "/Documents/1/FixedDoc.fdoc", "../../../etc/passwd", std::nullopt},
        {"Scheme", "/a.fdoc", "file:///etc/passwd", std::nullopt},
        {"NetworkPath", "/a.fdoc", "//host/share/x", std::nullopt},
        {"EncodedSlash", "/a.fdoc", "x%2F..%2F..%2Fy", std::nullopt},
        {"EncodedDots", "/d/a.fdoc", "%2E%2E/x", std::nullopt},
        {"Backslash", "/a.fdoc", "..\\x", std::nullopt},
        {"Empty", "/a.fdoc", "", std::nullopt},
    };
    for (const UriCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolvePartUri(c.base, c.uri), c.part);
    }
}

TEST(XpsParsingTest, ColoursAndMatrices) {
    EXPECT_EQ(ParseXpsColour("#FF0000"), 0xFFFF0000U);
    EXPECT_EQ(ParseXpsColour("#80FF0000"), 0x80FF0000U);
    EXPECT_EQ(ParseXpsColour("#F00"), std::nullopt);
    EXPECT_EQ(ParseXpsColour("sc#1,0,0"), 0xFFFF0000U);
    // With four numbers the first is alpha: 0.5 of 255 is 127.5, which is expected to round up to
    // 0x80.
    EXPECT_EQ(ParseXpsColour("sc#0.5,0,0,1"), 0x800000FFU);
    EXPECT_EQ(ParseXpsColour("sc#1, 2, -1"), 0xFFFFFF00U); // channels clamped
    EXPECT_EQ(ParseXpsColour("{StaticResource b}"), std::nullopt);
    const auto m = ParseXpsMatrix("2,0,0,2,10,20");
    // Stops the test here on a failed parse, since the next line dereferences the optional.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetElements(), (std::array<float, 6>{2, 0, 0, 2, 10, 20}));
    EXPECT_EQ(ParseXpsMatrix("1,0,0,1,0"), std::nullopt);
}

TEST(XpsParsingTest, GlyphIndicesMapClustersToCharacters) {
    const S_XPS_Limits limits;
    const auto texts = [&](std::string_view indices, std::u16string_view unicode) {
        std::vector<std::u16string> out;
        for (const S_XPS_GlyphEntry& e : ParseGlyphIndices(indices, unicode, limits)) {
            out.push_back(e.text);
        }
        return out;
    };
    using V = std::vector<std::u16string>;
    // Two semicolons separate three empty entries, and each entry takes one character.
    EXPECT_EQ(texts(";;", u"abc"), (V{u"a", u"b", u"c"}));
    // A cluster (2:1) gives two characters to one glyph. The reverse, (1:2), puts the text on the
    // first glyph and leaves the second empty, so no character is counted twice.
    EXPECT_EQ(texts("(2:1)12", u"fi"), (V{u"fi"}));
    EXPECT_EQ(texts("(1:2)40;41", u"x"), (V{u"x", u""}));
    // A leading "{}" is an escape and yields no glyphs.
    EXPECT_EQ(texts("", u"{}ab"), (V{u"a", u"b"}));
    // The surrogate pair must stay together in one entry.
    EXPECT_EQ(texts("", u"\U0001F600!"), (V{u"\U0001F600", u"!"}));
    const auto entries = ParseGlyphIndices("7,50,10,-5;x,,", u"ab", limits);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].glyphIndex, 7);
    EXPECT_EQ(entries[0].advance, 50.0);
    EXPECT_EQ(entries[0].uOffset, 10.0);
    EXPECT_EQ(entries[0].vOffset, -5.0);
    // An unreadable index becomes -1 and an empty advance stays unset, yet the entry itself is
    // kept.
    EXPECT_EQ(entries[1].glyphIndex, -1);
    EXPECT_FALSE(entries[1].advance);
    S_XPS_Limits small;
    small.maxGlyphsPerRun = 3;
    EXPECT_NO_THROW((void)ParseGlyphIndices("", u"ab", small));
    EXPECT_THROW((void)ParseGlyphIndices("", u"abcd", small), C_XPS_Exception);
}

TEST(XpsParsingTest, GeometryCommandsAndBounds) {
    const S_XPS_Limits limits;
    const auto bounds = [&](std::string_view data) {
        return ParseAbbreviatedGeometry(data, limits).GetBounds();
    };
    // Lower-case commands are relative and repeat while numbers follow: the pen goes from (10,10)
    // to (20,10), then to (20,20).
    EXPECT_EQ(bounds("M 10,10 l 10,0 0,10"), (Platform::Gfx::RectF{10, 10, 10, 10}));
    EXPECT_EQ(bounds("M10,10h5 5v-4"), (Platform::Gfx::RectF{10, 6, 10, 4}));
    EXPECT_EQ(bounds("M 0,0 L 10,0Z"), (Platform::Gfx::RectF{0, 0, 10, 0}));
    // An upper half circle from (0, 50) to (100, 50) running clockwise on the page.
    const auto arc = bounds("M 0,50 A 50,50 0 0 1 100,50");
    EXPECT_NEAR(arc.y, 0.0F, 0.01F);
    EXPECT_NEAR(arc.height, 50.0F, 0.01F);
    // Radii too small to join the points are enlarged.
    EXPECT_NEAR(bounds("M 0,50 A 10,10 0 0 0 100,50").height, 50.0F, 0.01F);
    EXPECT_EQ(ParseAbbreviatedGeometry("F1 M 0,0 L 1,1", limits).GetFillMode(),
              Platform::Gfx::FillMode::Winding);
    // A command without its numbers ends the reading there.
    EXPECT_EQ(ParseAbbreviatedGeometry("M 0,0 L 5,5 L", limits).GetPointCount(), 2);
    // A line with no preceding move has no start point, so nothing is drawn.
    EXPECT_EQ(ParseAbbreviatedGeometry("L 5,5", limits).GetPointCount(), 0);
    S_XPS_Limits small;
    small.maxGeometryNumbers = 4;
    // Four numbers exactly meet the limit and pass; the six below exceed it.
    EXPECT_NO_THROW((void)ParseAbbreviatedGeometry("M 0,0 L 1,1", small));
    EXPECT_THROW((void)ParseAbbreviatedGeometry("M 0,0 L 1,1 2,2", small), C_XPS_Exception);
}

} // namespace
} // namespace Vantrel::QST
