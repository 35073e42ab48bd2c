/*
 * Checks the letter classification against a table of single characters, chosen from several
 * scripts and from the places where neighbouring characters change class.
 */
#include "convert/layout/LetterCase.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(LetterCaseTest, ClassifiesCommonScripts) {
    struct Case {
        char16_t c;
        LetterCase expected;
    };
    const Case cases[] = {
        {u'A', LetterCase::Upper},
        {u'z', LetterCase::Lower},
        {u'1', LetterCase::NotALetter},
        {u'(', LetterCase::NotALetter},
        {u' ', LetterCase::NotALetter},
        {u'\u00C9', LetterCase::Upper},
        {u'\u00E9', LetterCase::Lower},
        {u'\u00D7', LetterCase::NotALetter},
        {u'\u00DF', LetterCase::Lower},
        {u'\u0104', LetterCase::Upper},
        {u'\u0105', LetterCase::Lower},
        {u'\u0141', LetterCase::Upper},
        {u'\u0142', LetterCase::Lower},
        {u'\u0178', LetterCase::Upper},
        {u'\u017D', LetterCase::Upper},
        {u'\u017E', LetterCase::Lower},
        {u'\u0394', LetterCase::Upper},
        {u'\u03B4', LetterCase::Lower},
        {u'\u0416', LetterCase::Upper},
        {u'\u0436', LetterCase::Lower},
        {u'\u05D0', LetterCase::Caseless},
        {u'\u4E2D', LetterCase::Caseless},
        {char16_t{0xD800}, LetterCase::NotALetter},
        {u'\u20AC', LetterCase::NotALetter},
    };
    for (const Case& c : cases) {
        // The trace prints the code unit as a decimal number, so a failure inside the loop names
        // its character: 215 stands for U+00D7.
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(LetterCaseOf(c.c), c.expected);
    }
}

} // namespace

} // namespace Vantrel::QST
