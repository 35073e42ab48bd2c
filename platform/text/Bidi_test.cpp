/*
 * Checks the conversion from a drawn line to its reading order, and the character properties it
 * rests on. The helper below rebuilds the logical text from the places LogicalOrderOfVisualLine
 * returns, so each case compares readable strings instead of index lists. Lines go in as they were
 * drawn and come out as they would be typed, with mirrored glyphs turned back inside right-to-left
 * runs.
 */
#include "platform/text/Bidi.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::Platform {
namespace {

// The logical text of a visual line, with the glyphs of right-to-left runs mirrored.
std::u16string Logical(std::u16string_view visual, LineDirection direction) {
    const std::vector<S_LogicalPlace> places = LogicalOrderOfVisualLine(visual, direction);
    EXPECT_EQ(places.size(), visual.size());
    // The filler shows up in the result if two units claim the same place, since some other place
    // then stays unwritten.
    std::u16string logical(visual.size(), u'?');
    for (std::size_t i = 0; i < visual.size() && i < places.size(); ++i) {
        const char16_t c = visual[i];
        // A place is an index into the logical text, so unit i is written there, not read from
        // there. An index past the end throws from at() instead of writing outside the string.
        logical.at(static_cast<std::size_t>(places[i].position)) =
            places[i].rightToLeft ? static_cast<char16_t>(MirroredCharacter(c)) : c;
    }
    return logical;
}

// Arabic "البني" and Hebrew "שלום" in logical order, and as drawn (reversed).
constexpr std::u16string_view kArabic = u"\u0627\u0644\u0628\u0646\u064A";
constexpr std::u16string_view kArabicDrawn = u"\u064A\u0646\u0628\u0644\u0627";
constexpr std::u16string_view kHebrewDrawn = u"\u05DD\u05D5\u05DC\u05E9";

// The cases own their strings, because several are joined at run time and a view would outlive the
// temporary it points to.
struct OrderCase {
    const char* name;
    std::u16string visual;
    LineDirection direction;
    std::u16string logical;
};

TEST(BidiTest, VisualLinesReadInLogicalOrder) {
    const auto L = LineDirection::LeftToRight;
    const auto R = LineDirection::RightToLeft;
    const std::u16string ar(kArabic);
    const std::u16string drawn(kArabicDrawn);
    const OrderCase cases[] = {
        {"LatinUntouched", u"The (quick) fox 12", R, u"The (quick) fox 12"},
        {"ArabicWord", drawn, R, ar},
        {"HebrewWord", std::u16string(kHebrewDrawn), R, u"\u05E9\u05DC\u05D5\u05DD"},
        {"ArabicInLatinLine", u"The " + drawn + u" fox", L, u"The " + ar + u" fox"},
        {"LatinInArabicLine", u"fox " + drawn + u" The", R, u"The " + ar + u" fox"},
        {"TwoArabicWords", drawn + u" " + drawn + u"\u0628", R, u"\u0628" + ar + u" " + ar},
        {"DigitsKeepTheirOrder", u"2026 " + drawn, R, ar + u" 2026"},
        {"BracketsMirrored", u"(" + drawn + u")", R, u"(" + ar + u")"},
        {"BracketInLatinLine", u"a (" + drawn + u") b", L, u"a (" + ar + u") b"},
    };
    // In BracketsMirrored the drawn ")" is unit 6 and goes to place 0, where mirroring makes it
    // "(". In BracketInLatinLine the brackets belong to the left-to-right text around the word and
    // stay as drawn.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Logical(c.visual, c.direction), c.logical);
    }
}

TEST(BidiTest, SurrogatePairsAndEmptyText) {
    // Empty text holds no right-to-left character, so it takes the early return and gives no
    // places.
    EXPECT_TRUE(LogicalOrderOfVisualLine(u"", LineDirection::RightToLeft).empty());
    // Supplementary letters beside and inside a right-to-left run keep their two units in
    // order; U+10800 and U+10801 are right-to-left (Cypriot), drawn second one first.
    const std::u16string visual =
        u"\U0001D400" + std::u16string(kArabicDrawn) + u" \U00010801\U00010800";
    // The line has 12 units. U+10800 is drawn last, in units 10 and 11, and must land in places 0
    // and 1 with its lead unit first; U+1D400 goes from units 0 and 1 to places 10 and 11.
    EXPECT_EQ(Logical(visual, LineDirection::RightToLeft),
              u"\U00010800\U00010801 " + std::u16string(kArabic) + u"\U0001D400");
}

TEST(BidiTest, StrongDirectionsAndMirrors) {
    EXPECT_EQ(StrongDirection(U'a'), 1);
    EXPECT_EQ(StrongDirection(U'\u05D0'), -1);
    EXPECT_EQ(StrongDirection(U'\u0627'), -1);
    EXPECT_EQ(StrongDirection(U'\uFEAF'), -1); // a presentation form
    // Digits and blanks are not strong, so a line made only of them never reaches the reordering.
    EXPECT_EQ(StrongDirection(U'1'), 0);
    EXPECT_EQ(StrongDirection(U' '), 0);
    EXPECT_EQ(MirroredCharacter(U'('), U')');
    EXPECT_EQ(MirroredCharacter(U'\u00AB'), U'\u00BB');
    EXPECT_EQ(MirroredCharacter(U'a'), U'a');
    EXPECT_EQ(PairedBracketType(U'['), BracketType::Open);
    EXPECT_EQ(PairedBracketType(U')'), BracketType::Close);
    // "<" has a mirror image but is no paired bracket; the two properties are independent.
    EXPECT_EQ(PairedBracketType(U'<'), BracketType::None);
}

} // namespace
} // namespace Vantrel::Platform
