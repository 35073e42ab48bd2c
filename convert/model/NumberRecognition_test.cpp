/*
 * Runs short literal texts through the number and date tests and compares the codes they return,
 * mostly from tables whose rows carry the text, the settings and the expected code. The loops
 * check with EXPECT macros, so a failing row does not stop the rows after it. The tests share just
 * the convention constants and the Classify helper and keep nothing between them, so they can run
 * in any order. Some checks tie two functions together: the quick character test is held against
 * the full one, and both decimal comma tests read the same table.
 */
#include "convert/model/NumberRecognition.h"

#include "convert/model/ConversionOptions.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr NumberConventions kPlain{};
constexpr NumberConventions kEuropean{.europeanNumbers = true, .trailingMinuses = false};
// Used for HasDecimalSeparator, which reads the trailing minus setting from the conventions;
// ClassifyNumberText gets its own flag for that, so its cases stay with kPlain.
constexpr NumberConventions kTrailing{.europeanNumbers = false, .trailingMinuses = true};

// Takes the text by value because ClassifyNumberText needs a writable span and may overwrite
// no-break spaces; the caller's string stays as it was and can be classified again.
int Classify(std::u16string text, bool trailingMinus, NumberConventions conventions) {
    return ClassifyNumberText(0, text, static_cast<std::int32_t>(text.size()), trailingMinus,
                              conventions);
}

TEST(NumberRecognitionTest, CurrencySymbolKinds) {
    struct Case {
        char16_t c;
        int kind;
    };
    // U+20A0 and U+20B5 are the two ends of the range that gives 100, and U+20B6 is the first
    // character past it.
    constexpr Case kCases[] = {{u'$', 1},       {u'\u00A3', 2},  {u'\u00A5', 3},   {u'\u20AC', 4},
                               {u'\u00A4', 10}, {u'\u00A2', 11}, {u'\u20A0', 100}, {u'\u20B5', 100},
                               {u'\u20B6', 0},  {u'E', 0},       {u'\u009F', 0}};
    for (const Case& c : kCases) {
        // The cast makes a failure print the character's code as a number, since a char16_t cannot
        // be streamed to a narrow stream in C++20.
        EXPECT_EQ(CurrencySymbolKind(c.c), c.kind) << static_cast<int>(c.c);
    }
}

TEST(NumberRecognitionTest, ClassifyNumberTextCases) {
    struct Case {
        const char* name;
        std::u16string_view text;
        bool trailingMinus;
        NumberConventions conventions;
        int expected;
    };
    // Rows that differ in one detail show where the codes change. A padded zero is refused in "05"
    // but accepted in "05.5". "1,2345" gives 2 when the comma groups thousands, as four digits
    // follow it, and 1 when the comma is the decimal separator. Sixteen digits in a row give 0,
    // while fifteen before a point and one after it give 1. "$ 1,234" is a number, but "12"
    // followed by a blank and the euro sign is not.
    const Case kCases[] = {
        {"Zero", u"0", false, kPlain, 1},
        {"DoubleZero", u"00", false, kPlain, 0},
        {"ZeroPaddedTwo", u"05", false, kPlain, 0},
        {"ZeroPaddedThree", u"007", false, kPlain, 0},
        {"ZeroWithDecimals", u"0.5", false, kPlain, 1},
        {"ZeroPaddedDecimal", u"05.5", false, kPlain, 1},
        {"Grouped", u"1,234,567.89", false, kPlain, 1},
        {"BadGroupEnd", u"1,23", false, kPlain, 2},
        {"BadGroupInside", u"1,23,456", false, kPlain, 2},
        {"WideGroupPlain", u"1,2345", false, kPlain, 2},
        {"WideGroupEuropean", u"1,2345", false, kEuropean, 1},
        {"EuropeanGrouping", u"1.234.567,89", false, kEuropean, 1},
        {"RepeatedPoint", u"1.2.3", false, kPlain, 2},
        {"Parenthesised", u"(1,234)", false, kPlain, 1},
        {"DollarPrefix", u"$ 1,234", false, kPlain, 1},
        {"EuroSuffix", u"12 \u20AC", false, kPlain, 0},
        {"EuroSuffixDigitless", u"\u20AC", false, kPlain, 0},
        {"SignAfterOpening", u"($12)", false, kPlain, 1},
        {"LeadingMinus", u"-5", false, kPlain, 1},
        {"SoftHyphenMinus", u"\u00AD5", false, kPlain, 1},
        {"Percent", u"12.5%", false, kPlain, 1},
        {"DigitAfterPercent", u"12%5", false, kPlain, 0},
        {"TwoParentheses", u"(12)(3)", false, kPlain, 0},
        {"TrailingMinusRefused", u"1,234-", false, kPlain, 0},
        {"TrailingMinusAllowed", u"1,234-", true, kPlain, 1},
        {"TrailingMinusThenBlanks", u"5-  ", true, kPlain, 1},
        {"MinusInside", u"5-3", true, kPlain, 0},
        {"Letter", u"12a", false, kPlain, 0},
        {"NoDigit", u"$ ,", false, kPlain, 0},
        {"SixteenDigits", u"1234567890123456", false, kPlain, 0},
        {"SixteenDigitsWithPoint", u"123456789012345.6", false, kPlain, 1},
        {"FifteenDigits", u"123456789012345", false, kPlain, 1},
        {"Empty", u"", false, kPlain, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Classify(std::u16string(c.text), c.trailingMinus, c.conventions), c.expected);
    }
}

TEST(NumberRecognitionTest, ClassifyNumberTextJudgesOnlyItsRangeAndBlanksNoBreakSpaces) {
    std::u16string text = u"ab1\u00A0234cd";
    // Positions 2 to 6 hold "1", the no-break space and "234"; the end, 7, is exclusive, so the
    // letters on both sides do not count.
    EXPECT_EQ(ClassifyNumberText(2, text, 7, false, kPlain), 1);
    EXPECT_EQ(text, u"ab1 234cd");
    // The blank written by the first call is still in the text; the result is 0 because the range
    // now takes in "ab".
    EXPECT_EQ(ClassifyNumberText(0, text, 7, false, kPlain), 0);
    // Ranges past the text are cut to it; an inverted range is empty.
    EXPECT_EQ(ClassifyNumberText(2, text, 1000, false, kPlain), 0);
    // Both ends lie before the text, so no character is left to judge and the result is 0, as for
    // an empty text.
    EXPECT_EQ(ClassifyNumberText(-4, text, -1, false, kPlain), 0);
    std::u16string digits = u"42";
    EXPECT_EQ(ClassifyNumberText(-3, digits, 99, false, kPlain), 1);
}

// The first test may only turn away texts the full test gives 0 for.
TEST(NumberRecognitionTest, OnlyNumberCharactersIsANecessaryCondition) {
    const std::u16string kTexts[] = {u"1,234.50", u"(12)",  u"-5 %",    u"\u00A312\u00A0000",
                                     u"12a",      u"x",     u"1.2e3",   u"\u20AC 4",
                                     u"",         u"12\t3", u"\u00AD7", u"1/2"};
    for (const std::u16string& text : kTexts) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        // The check runs one way: a refusal must mean 0 from the full test, while a pass promises
        // nothing about the result.
        if (!HasOnlyNumberCharacters(text)) {
            // The trailing minus is allowed here so that a refusal must hold even under the more
            // generous setting, and with both meanings of the comma.
            EXPECT_EQ(Classify(text, true, kPlain), 0);
            EXPECT_EQ(Classify(text, true, kEuropean), 0);
        }
    }
    EXPECT_TRUE(HasOnlyNumberCharacters(u"1,234.50"));
    EXPECT_TRUE(HasOnlyNumberCharacters(u"\u00A312\u00A0000"));
    // The loop above would also succeed if the quick test never refused a text; this line rules
    // that out.
    EXPECT_FALSE(HasOnlyNumberCharacters(u"12a"));
}

TEST(NumberRecognitionTest, SpaceGroupedAndCommaGroupedNumbers) {
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"1 234 567", 9, kPlain), 1);
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"1 234.50", 8, kPlain), 1);
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"(1 234)", 7, kPlain), 1);
    // The last group has two digits instead of three, so the grouping is irregular; in the next
    // line it is the middle group, "23".
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"12 34", 5, kPlain), 2);
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"1 23 456", 8, kPlain), 2);
    // Without a blank there is no space grouping to report, so a plain number gives 0 here
    // although IsGroupedNumber accepts it.
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"1234", 4, kPlain), 0);
    EXPECT_EQ(ClassifySpaceGroupedNumber(u"1 2.3.4", 7, kPlain), 0);

    EXPECT_TRUE(IsGroupedNumber(u"1,234,567.89", 12));
    EXPECT_TRUE(IsGroupedNumber(u"1234", 4));
    EXPECT_TRUE(IsGroupedNumber(u"1,234", 5));
    EXPECT_FALSE(IsGroupedNumber(u"1,23", 4));
    // The group is judged at the decimal point as well as at the end of the text: "23" before the
    // point is one digit short.
    EXPECT_FALSE(IsGroupedNumber(u"1,23.5", 6));
    EXPECT_FALSE(IsGroupedNumber(u"1.2.3", 5));
    EXPECT_FALSE(IsGroupedNumber(u"12\u00E9", 3));
    EXPECT_FALSE(IsGroupedNumber(u"", 0));
}

TEST(NumberRecognitionTest, HasDecimalSeparatorCases) {
    struct Case {
        const char* name;
        std::u16string_view text;
        NumberConventions conventions;
        bool expected;
    };
    // A minus may come first or after leading blanks, but not after a digit as in "12-1.5". At the
    // end it depends on trailingMinuses, so "1.5-" appears twice with different results. The comma
    // and the point swap roles with europeanNumbers: "12,5" holds a separator only under
    // kEuropean.
    constexpr Case kCases[] = {
        {"Point", u"12.5", kPlain, true},
        {"NoSeparator", u"125", kPlain, false},
        {"CommaIsNotPlainSeparator", u"12,5", kPlain, false},
        {"EuropeanComma", u"12,5", kEuropean, true},
        {"SecondSeparator", u"1.2.5", kPlain, false},
        {"SecondAfterLeadingSeparator", u".2.5", kPlain, true},
        {"LeadingMinus", u"-1.5", kPlain, true},
        {"MinusAfterBlank", u" -1.5", kPlain, true},
        {"MinusLater", u"12-1.5", kPlain, false},
        {"TrailingMinus", u"1.5-", kPlain, false},
        {"TrailingMinusAllowed", u"1.5-", kTrailing, true},
        {"LoneMinus", u"-  ", kPlain, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            HasDecimalSeparator(static_cast<std::int32_t>(c.text.size()), c.text, 0, c.conventions),
            c.expected);
    }
    // The end is the first argument and the start the third, so this judges "1.5" at positions 2
    // to 4 and leaves out "ab".
    EXPECT_TRUE(HasDecimalSeparator(5, u"ab1.5", 2, kPlain)) << "positions count from start";
}

TEST(NumberRecognitionTest, ParseDateTextChecksTheCalendar) {
    struct Case {
        const char* name;
        std::u16string_view text;
        int expected;
        SimpleDate date;
    };
    // The first field is the day, so "12/31/2011" asks for month 31 and fails. The two-digit year
    // 11 becomes 2011. 1900 divides by 100 but not by 400, so it is no leap year and 29/02/1900
    // does not exist. Rows that expect 0 leave their date empty, as it is not compared.
    constexpr Case kCases[] = {
        {"DayFirst", u"31/12/2011", 1, {2011, 12, 31}},
        {"MonthOutOfRange", u"12/31/2011", 0, {}},
        {"ShortWithBlank", u"5/6/11 ", 1, {2011, 6, 5}},
        {"Before1900", u"1/1/1899", 0, {}},
        {"NoLeapDay2011", u"29/02/2011", 0, {}},
        {"LeapDay2012", u"29/02/2012", 1, {2012, 2, 29}},
        {"NoThirtyFirstOfFebruary", u"31/02/2011", 0, {}},
        {"NoThirtyFirstOfApril", u"31/04/2011", 0, {}},
        {"Century", u"29/02/1900", 0, {}},
        {"ThreeDigitYear", u"1/1/201", 0, {}},
        {"NoSeparators", u"01-01-2011", 0, {}},
        {"TooLong", u"01/01/20111", 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Year 1 can never be a parsed result, because dates start at 1900, so a failed call that
        // wrote to the output would show up.
        SimpleDate out{1, 1, 1};
        EXPECT_EQ(ParseDateText(c.text, static_cast<std::int32_t>(c.text.size()), out), c.expected);
        const SimpleDate expected = c.expected == 1 ? c.date : SimpleDate{1, 1, 1};
        EXPECT_EQ(out, expected);
    }
}

TEST(NumberRecognitionTest, ClassifyDateTextCases) {
    struct Case {
        const char* name;
        std::u16string_view text;
        int expected;
        std::uint8_t yearLength;
    };
    // The year length is expected just for shape 3: "25/12/2011" gives 4, and "25/12/11" gives 2
    // despite the blanks after it. "5/6/11" with six characters is still a date, while "1/1/1"
    // with five is too short.
    constexpr Case kCases[] = {
        {"DayFirst", u"25/12/2011", 3, 4},      {"MonthFirst", u"12/25/11", 2, 0},
        {"Ambiguous", u"05/06/2011", 1, 0},     {"ShortFields", u"5/6/11", 1, 0},
        {"DayOutOfRange", u"32/01/2011", 0, 0}, {"SecondOutOfRange", u"01/32/2011", 0, 0},
        {"Letters", u"ab/01/2011", 0, 0},       {"TrailingBlanks", u"25/12/11   ", 3, 2},
        {"TooShort", u"1/1/1", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so a length from an earlier row cannot pass for this one's.
        std::uint8_t yearLength = 0;
        EXPECT_EQ(ClassifyDateText(static_cast<std::int32_t>(c.text.size()), c.text, yearLength),
                  c.expected);
        EXPECT_EQ(yearLength, c.yearLength);
    }
}

TEST(NumberRecognitionTest, DecimalCommaTests) {
    struct Case {
        std::u16string_view text;
        int european;
        bool decimalComma;
    };
    // The two functions part ways on some texts. "1234" has European shape 1 but no decimal comma.
    // "1,234" also has shape 1, yet with three digits after its comma it is not taken as a decimal
    // comma, unlike "12,5". Dots that group thousands give shape 2 and rule out HasDecimalComma,
    // even in "1.234,5".
    constexpr Case kCases[] = {{u"1.234,50", 2, false}, {u"1234,5", 1, true},  {u"1234", 1, false},
                               {u"1.5", 0, false},      {u"1.234", 2, false},  {u"1,2,3", 0, false},
                               {u"12a", 0, false},      {u"", 0, false},       {u"12,5", 1, true},
                               {u"1,234", 1, false},    {u"1.234,5", 2, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const auto n = static_cast<std::int32_t>(c.text.size());
        EXPECT_EQ(ClassifyEuropeanNumber(c.text, n), c.european);
        EXPECT_EQ(HasDecimalComma(c.text, n), c.decimalComma);
    }
}

TEST(NumberRecognitionTest, ConventionsComeFromTheOptions) {
    ConversionOptions options;
    // Both options are set by hand, so the result does not rest on their defaults.
    options.bEuropNumbers = true;
    options.bTrailMinusesExcel = true;
    const NumberConventions conventions = NumberConventionsOf(options);
    EXPECT_TRUE(conventions.europeanNumbers);
    EXPECT_TRUE(conventions.trailingMinuses);
}

} // namespace

} // namespace Vantrel::QST
