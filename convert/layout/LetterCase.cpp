/*
 * Sorts a UTF-16 code unit into upper, lower, caseless or no letter. Latin Extended-A is decided
 * first, by the parity of the code point, because its capitals and small letters alternate. Other
 * characters go through one ascending table of ranges, and whatever falls into a gap of the table
 * is no letter.
 */
#include "convert/layout/LetterCase.h"

#include <array>

namespace Vantrel::QST {

namespace {

// Both ends belong to the range, so a single character has the same first and last.
struct Range {
    char16_t first;
    char16_t last;
    LetterCase kind;
};

// Blocks whose letters come in one case, or without case. Ranges are ascending.
constexpr std::array kRanges{
    Range{u'A', u'Z', LetterCase::Upper},
    Range{u'a', u'z', LetterCase::Lower},
    Range{u'\u00AA', u'\u00AA', LetterCase::Lower},
    Range{u'\u00B5', u'\u00B5', LetterCase::Lower},
    Range{u'\u00BA', u'\u00BA', LetterCase::Lower},
    Range{u'\u00C0', u'\u00D6', LetterCase::Upper},
    Range{u'\u00D8', u'\u00DE', LetterCase::Upper},
    Range{u'\u00DF', u'\u00F6', LetterCase::Lower},
    Range{u'\u00F8', u'\u00FF', LetterCase::Lower},
    Range{u'\u0250', u'\u02AF', LetterCase::Lower},
    Range{u'\u0386', u'\u0386', LetterCase::Upper},
    Range{u'\u0388', u'\u038F', LetterCase::Upper},
    Range{u'\u0390', u'\u0390', LetterCase::Lower},
    Range{u'\u0391', u'\u03AB', LetterCase::Upper},
    Range{u'\u03AC', u'\u03CE', LetterCase::Lower},
    Range{u'\u0400', u'\u042F', LetterCase::Upper},
    Range{u'\u0430', u'\u045F', LetterCase::Lower},
    Range{u'\u05D0', u'\u05EA', LetterCase::Caseless},
    Range{u'\u0620', u'\u064A', LetterCase::Caseless},
    Range{u'\u0904', u'\u0939', LetterCase::Caseless},
    Range{u'\u0E01', u'\u0E30', LetterCase::Caseless},
    Range{u'\u3041', u'\u3096', LetterCase::Caseless},
    Range{u'\u30A1', u'\u30FA', LetterCase::Caseless},
    Range{u'\u3400', u'\u4DBF', LetterCase::Caseless},
    Range{u'\u4E00', u'\u9FFF', LetterCase::Caseless},
    Range{u'\uAC00', u'\uD7A3', LetterCase::Caseless},
};

// Latin Extended-A pairs each capital with the small letter after it, except where a letter has
// no partner; the pairing starts on an odd code point in two stretches.
LetterCase LatinExtendedA(char16_t c) {
    // These small letters have no capital next to them in the block. By parity alone the even
    // U+0138 would come out as a capital.
    if (c == u'\u0138' || c == u'\u0149' || c == u'\u017F') {
        return LetterCase::Lower;
    }
    if (c == u'\u0178') {
        return LetterCase::Upper;
    }
    // In these two stretches the capitals are odd: U+0141 is odd and gives Upper, U+0142 gives
    // Lower. Elsewhere they are even: U+0104 gives Upper, U+0105 Lower.
    const bool oddCapitals =
        (c >= u'\u0139' && c <= u'\u0148') || (c >= u'\u0179' && c <= u'\u017E');
    const bool odd = (c & 1U) != 0;
    return odd == oddCapitals ? LetterCase::Upper : LetterCase::Lower;
}

} // namespace

LetterCase LetterCaseOf(char16_t c) {
    if (c >= u'\u0100' && c <= u'\u017F') {
        return LatinExtendedA(c);
    }
    for (const Range& range : kRanges) {
        // Stopping here relies on the ascending order of the table; a range added out of order
        // could be missed. U+00D7 lies past the range ending at U+00D6 and before the one starting
        // at U+00D8, so it ends here as no letter.
        if (c < range.first) {
            break;
        }
        if (c <= range.last) {
            return range.kind;
        }
    }
    return LetterCase::NotALetter;
}

} // namespace Vantrel::QST
