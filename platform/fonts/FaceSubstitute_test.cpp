/*
 * Checks name splitting, family substitution and the length limit on plain strings, so no
 * installed font is needed. The parsing cases are table rows, and the trace gives the row's name
 * when one fails.
 */
#include "platform/fonts/FaceSubstitute.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Fonts {
namespace {

struct ParseCase {
    const char* name;
    std::u16string_view faceName;
    std::u16string_view family;
    bool bold;
    bool italic;
};

constexpr ParseCase kParseCases[] = {
    {"Plain", u"Times New Roman", u"Times New Roman", false, false},
    {"BoldItalic", u"Times New Roman Bold Italic", u"Times New Roman", true, true},
    {"ItalicBeforeBold", u"Arial Italic Bold", u"Arial", true, true},
    {"Oblique", u"Nimbus Sans Narrow Bold Oblique", u"Nimbus Sans Narrow", true, true},
    {"CaseIgnored", u"Arial BOLD", u"Arial", true, false},
    {"WordMustStandAlone", u"ArialBold", u"ArialBold", false, false},
    {"OnlyStyleWordIsFamily", u"Bold", u"Bold", false, false},
};

TEST(FaceSubstituteTest, ParsesStyleWords) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.name);
        const auto request = ParseFaceName(c.faceName);
        EXPECT_EQ(request.family, c.family);
        EXPECT_EQ(request.bold, c.bold);
        EXPECT_EQ(request.italic, c.italic);
    }
}

TEST(FaceSubstituteTest, SubstitutesProductFamiliesOnly) {
    // The lower-case spelling shows that the lookup ignores case, while the result keeps the
    // table's own spelling.
    EXPECT_EQ(SubstituteFamily(u"times new roman"), u"Liberation Serif");
    EXPECT_EQ(SubstituteFamily(u"Arial Narrow"), u"Nimbus Sans Narrow");
    EXPECT_EQ(SubstituteFamily(u"Arial Unicode MS"), u"DejaVu Sans");
    // A family outside the table comes back as it was given.
    EXPECT_EQ(SubstituteFamily(u"Garamond"), u"Garamond");
}

TEST(FaceSubstituteTest, BoundsNamesWithoutSplittingPairs) {
    EXPECT_EQ(BoundFaceName(std::u16string(63, u'a')).size(), 63u);
    EXPECT_EQ(BoundFaceName(std::u16string(64, u'a')).size(), 63u);
    // The emoji takes two units, so the name has 64. Cutting to 63 would keep only its first half,
    // and 62 letters remain.
    std::u16string pairAtCut(62, u'a');
    pairAtCut += u"\U0001F600";
    EXPECT_EQ(BoundFaceName(pairAtCut), std::u16string(62, u'a'));
}

} // namespace
} // namespace Vantrel::Platform::Fonts
