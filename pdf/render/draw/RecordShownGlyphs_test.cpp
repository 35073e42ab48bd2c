/*
 * Checks RecordShownGlyphs through a table of shown codes and through one list inspected directly.
 * Each table row is recorded into a fresh list, and the glyphs copied from it are compared in
 * order with the expected ones: how characters share an advance, how the angle moves them and
 * swaps their extents, and what the clip drops. The second test reads what the table leaves out:
 * the stamp, the colour and the list's maxima.
 */
#include "pdf/render/draw/RecordShownGlyphs.h"

#include "convert/model/S_FixedPosSize_GlyphList.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

// Holds every glyph the table places against it, so the rows using it test placement, not
// clipping.
constexpr S_PageBox kPage{0, 0, 612, 792};

// Copies the glyphs out because the list ends with this call. The font can be null since no check
// here reads it from a record.
std::vector<S_FixedPosSize_Glyph> Record(const S_ShownCode& code, const S_PageBox& clip) {
    S_FixedPosSize_GlyphList list;
    RecordShownGlyphs(list, 7, nullptr, code, clip);
    return {list.glyphs.begin(), list.glyphs.end()};
}

struct S_Expected {
    char16_t code;
    float x, y, width, height;
};

struct S_RecordCase {
    const char* name;
    S_ShownCode code;
    S_PageBox clip;
    std::vector<S_Expected> glyphs;
};

// Positions in page units, y downwards: a run turned a quarter counter-clockwise climbs the page.
const std::vector<S_RecordCase>& Cases() {
    // The two size rows keep the centre (105, 194) inside the clip, so only the size rule can
    // reject them: 104 to 106 is 2 wide against half a width of 5, and 192 to 197 is 5 high
    // against 6. In the cut ligature the right limit is 108 + 2.5 = 110.5, which keeps f (centre
    // 105) and drops i (centre 115).
    static const std::vector<S_RecordCase> cases = {
        {"one character", {u"A", 100, 200, 10, 12}, kPage, {{u'A', 100, 200, 10, 12}}},
        {"ligature code", {u"\uFB01", 100, 200, 20, 12}, kPage, {{0xFB01, 100, 200, 20, 12}}},
        {"ligature text shares the advance",
         {u"fi", 100, 200, 20, 12},
         kPage,
         {{u'f', 100, 200, 10, 12}, {u'i', 110, 200, 10, 12}}},
        {"turned ligature climbs the page, sizes swapped",
         {u"fi", 100, 200, 20, 12, 90},
         kPage,
         {{u'f', 100, 200, 12, 10}, {u'i', 100, 190, 12, 10}}},
        {"half-turned ligature runs leftwards",
         {u"fi", 100, 200, 20, 12, 180},
         kPage,
         {{u'f', 100, 200, 10, 12}, {u'i', 90, 200, 10, 12}}},
        {"three-quarter turn swaps sizes",
         {u"A", 100, 200, 10, 12, 270},
         kPage,
         {{u'A', 100, 200, 12, 10}}},
        // Centre (105, 194), extents 10 x 12: the clip may fall short by 2.5 across, 3 down.
        {"centre just within the widened clip",
         {u"A", 100, 200, 10, 12},
         {0, 196, 103, 792},
         {{u'A', 100, 200, 10, 12}}},
        {"centre beyond the right edge", {u"A", 100, 200, 10, 12}, {0, 0, 102, 792}, {}},
        {"centre beyond the left edge", {u"A", 100, 200, 10, 12}, {108, 0, 612, 792}, {}},
        {"centre above the clip", {u"A", 100, 200, 10, 12}, {0, 0, 612, 190}, {}},
        {"centre below the clip", {u"A", 100, 200, 10, 12}, {0, 198, 612, 792}, {}},
        {"clip cuts a ligature",
         {u"fi", 100, 200, 20, 12},
         {0, 0, 108, 792},
         {{u'f', 100, 200, 10, 12}}},
        {"clip narrower than half a glyph", {u"A", 100, 200, 10, 12}, {104, 0, 106, 792}, {}},
        {"clip lower than half a glyph", {u"A", 100, 200, 10, 12}, {0, 192, 612, 197}, {}},
        {"turned glyph fits a tall narrow clip",
         {u"A", 100, 200, 12, 4, 90},
         {96, 180, 103, 210},
         {{u'A', 100, 200, 4, 12}}},
        {"empty clip", {u"A", 100, 200, 10, 12}, {}, {}},
        {"no text", {u"", 100, 200, 10, 12}, kPage, {}},
    };
    return cases;
}

TEST(RecordShownGlyphsTest, RecordsWhatLiesInTheClip) {
    for (const S_RecordCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<S_FixedPosSize_Glyph> got = Record(c.code, c.clip);
        // Fatal on purpose: it ends the test before the loop could index past the shorter vector.
        ASSERT_EQ(got.size(), c.glyphs.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.glyphs[i].code);
            EXPECT_NEAR(got[i].x, c.glyphs[i].x, 1e-3);
            EXPECT_NEAR(got[i].y, c.glyphs[i].y, 1e-3);
            EXPECT_FLOAT_EQ(got[i].width, c.glyphs[i].width);
            EXPECT_FLOAT_EQ(got[i].height, c.glyphs[i].height);
            EXPECT_EQ(got[i].angle, c.code.angle);
        }
    }
}

TEST(RecordShownGlyphsTest, CarriesStampColourAndRaisesListBounds) {
    S_FixedPosSize_GlyphList list;
    const S_ShownCode code{u"fi", 300.75, 420.5, 20, 12, 0, 0xFF112233};
    RecordShownGlyphs(list, 42, nullptr, code, kPage);
    ASSERT_EQ(list.Size(), 2U);
    for (const S_FixedPosSize_Glyph& g : list.glyphs) {
        EXPECT_EQ(g.zStamp, 42);
        EXPECT_EQ(g.textColour, 0xFF112233U);
    }
    // The maxima follow the glyph origins with the fraction dropped: the second character starts
    // at 300.75 + 20 / 2 = 310.75, giving 310, and 420.5 gives 420.
    EXPECT_EQ(list.maxX, 310);
    EXPECT_EQ(list.maxY, 420);
}

} // namespace
} // namespace Vantrel::QST
