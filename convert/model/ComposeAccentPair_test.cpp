/*
 * Runs the two accent composers over tables of inputs and expected results, one loop per table.
 * Each row is run under a trace naming it, so a failure points to the row and the loop goes on to
 * the next.
 */
#include "convert/model/ComposeAccentPair.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// For a row with composes false, code and fontId hold the values the outputs had before the call.
struct PairCase {
    const char* name;
    char16_t earlier;
    char16_t later;
    bool composes;
    char16_t code;
    std::int32_t fontId; // 1 is the earlier glyph's font, 2 the later's
};

constexpr PairCase kPairCases[] = {
    {"LetterThenAcute", u'e', u'\u00B4', true, u'\u00E9', 1},
    {"AcuteThenLetter", u'\u00B4', u'e', true, u'\u00E9', 2},
    {"CedillaOnC", u'C', u'\u00B8', true, u'\u00C7', 1},
    {"CircleMakesCopyright", u'\u25EF', u'c', true, u'\u00A9', 2},
    {"SlashThroughO", u'O', u'/', true, u'\u00D8', 1},
    {"PlusOverMinus", u'+', u'-', true, u'\u00B1', 1},
    {"NotEqual", u'=', u'/', true, u'\u2260', 1},
    {"DotlessJCaron", u'\uF6BE', u'\u02C7', true, u'\u01F0', 1},
    {"LastEntryOfTheTable", u'\u00AD', u'z', true, u'\u01B6', 2},
    {"BlankGivesWayToTheLater", u' ', u'x', true, u'x', 2},
    {"NoBreakSpaceGivesWay", u'x', u'\u00A0', true, u'x', 1},
    {"UnlistedPair", u'x', u'\u00B4', false, u'?', 0},
    {"TwoLetters", u'a', u'b', false, u'?', 0},
    {"MarkOnMark", u'\u00B4', u'\u00B4', false, u'?', 0},
};

// The outputs start as '?' and 0, so an unlisted pair must both return false and leave them
// untouched. Font ids 1 and 2 show which glyph counts as the base: acute then e expects 2, e then
// acute expects 1.
TEST(ComposeAccentPairTest, ComposesListedPairsInEitherOrder) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.name);
        char16_t code = u'?';
        std::int32_t fontId = 0;
        EXPECT_EQ(ComposeAccentPair(c.earlier, 1, c.later, 2, code, fontId), c.composes);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fontId, c.fontId);
    }
}

struct VowelCase {
    char16_t vowel;
    char16_t accent;
    char16_t composed;
};

// The rows expecting 0 each break one condition: y and B are not listed vowels, and U+00A8 is not
// a listed accent.
constexpr VowelCase kVowelCases[] = {
    {u'A', u'`', u'\u00C0'},      {u'E', u'\u00B4', u'\u00C9'},
    {u'I', u'^', u'\u00CE'},      {u'O', u'\u02C6', u'\u00D4'},
    {u'u', u'`', u'\u00F9'},      {u'e', u'\u00B4', u'\u00E9'},
    {u'a', u'\u02C6', u'\u00E2'}, {u'y', u'\u00B4', 0},
    {u'e', u'\u00A8', 0},         {u'B', u'`', 0},
};

TEST(ComposeAccentOnVowelTest, GivesThePrecomposedVowel) {
    for (const VowelCase& c : kVowelCases) {
        // The casts print code numbers; C++20 deletes the stream operator that would take a
        // char16_t.
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.vowel) << " + " << static_cast<int>(c.accent));
        EXPECT_EQ(ComposeAccentOnVowel(c.vowel, c.accent), c.composed);
    }
}

} // namespace

} // namespace Vantrel::QST
