/*
 * Runs tables of inputs through three parts of the conversion dialogs: the mapping of Word method
 * and format, the taking of advanced options from typed text, and the arithmetic of the number
 * spin control. The first two tests work on plain values, while the spin control is a widget and
 * needs the Qt application set up before one is built. Option and format rows start from a fresh
 * object, so no row sees what an earlier one stored.
 */
#include "app/convert/AdvancedOptionsDialogs.h"
#include "app/convert/CNumSpinCtrl.h"
#include "app/convert/WordConversionChoice.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(WordConversionChoiceTest, TheChosenFormatDecidesRtfWhateverTheSavedDefault) {
    struct Case {
        int method;
        int format;
        S_WordCall call;
    };
    // layout, rtfOnly, framesMode, docxAllowed
    const Case cases[] = {
        {0, 0, {true, false, false, true}},  {0, 1, {true, false, false, false}},
        {0, 2, {true, true, false, false}},  {1, 0, {true, false, true, true}},
        {1, 1, {true, false, true, false}},  {1, 2, {true, true, true, false}},
        {2, 0, {false, false, false, true}}, {2, 1, {false, false, false, false}},
        {2, 2, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        const std::optional<S_WordCall> call = WordCallFor(c.method, c.format);
        // ASSERT leaves the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(call) << c.method << " " << c.format;
        EXPECT_EQ(*call, c.call) << "method " << c.method << " format " << c.format;
    }
    // Each pair has one index just outside 0 to 2 and the other valid, so both ends of both lists
    // are checked on their own.
    for (const auto& [method, format] :
         std::initializer_list<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 3}}) {
        EXPECT_FALSE(WordCallFor(method, format)) << method << " " << format;
    }
}

TEST(AdvancedOptionsTest, RefusedMarginsAndWidthsKeepTheirValuesAndTheBoxesCountAnyway) {
    struct Case {
        const char* margin;
        const char* column;
        AdvancedRefusal refused;
        double marginValue;
        std::int32_t columnTwips;
    };
    const Case cases[] = {
        {"0.5", "1.5", AdvancedRefusal::None, 0.5, 2160},
        {" 1 ", "10", AdvancedRefusal::None, 1.0, 14400},
        {"1.01", "1.5", AdvancedRefusal::Margin, 0.25, 1944},
        {"-0.1", "1.5", AdvancedRefusal::Margin, 0.25, 1944},
        {"0.5", "0.99", AdvancedRefusal::ColumnWidth, 0.5, 1944},
        {"0.5", "10.5", AdvancedRefusal::ColumnWidth, 0.5, 1944},
        {"abc", "1.5", AdvancedRefusal::None, 0.0, 2160},
    };
    for (const Case& c : cases) {
        ConversionOptions options;
        // 0.25 is no accepted margin of the table, so finding it afterwards shows that the refusal
        // kept the old value.
        options.WordPrintMarginsValue = 0.25;
        options.DEFAULT_CONVERSION_FACTOR_DX = 77;
        S_AdvancedChoice choice = AdvancedChoiceOf(options);
        // A stored factor that is none of the three checks none; taking none stores 30.
        EXPECT_FALSE(choice.factor);
        choice.marginText = c.margin;
        choice.columnText = c.column;
        choice.words = false;
        choice.numbers = true;
        EXPECT_EQ(TakeWordAdvanced(choice, options), c.refused) << c.margin << " " << c.column;
        EXPECT_DOUBLE_EQ(options.WordPrintMarginsValue, c.marginValue) << c.margin;
        EXPECT_EQ(options.ColumnParagraphMinWidth, c.columnTwips) << c.column;
        EXPECT_EQ(options.DEFAULT_CONVERSION_FACTOR_DX, 30);
        EXPECT_FALSE(options.bForceSpaces);
        EXPECT_TRUE(options.bForceSpacesForNumbers);
        if (c.refused != AdvancedRefusal::Margin) {
            EXPECT_DOUBLE_EQ(options.WordPageMargins[2], c.marginValue * 72);
        }
    }
    ConversionOptions options;
    S_AdvancedChoice choice = AdvancedChoiceOf(options);
    choice.factor = 60;
    choice.trailingMinus = true;
    choice.rowsToColumns = true;
    TakeExcelAdvanced(choice, options);
    EXPECT_EQ(options.DEFAULT_CONVERSION_FACTOR_DX, 60);
    EXPECT_TRUE(options.bTrailMinusesExcel);
    EXPECT_TRUE(options.bExcelTableUnfold);
}

TEST(NumSpinCtrlTest, FormatsRangesAndStepsAsItsSettingsSay) {
    Testing::EnsureQtApplication();
    struct Format {
        int decimals;
        bool trim;
        double value;
        const char* text;
    };
    // Trimming must stop before an exponent: 1e+20 keeps its final zero, while 2.00 becomes 2.
    const Format formats[] = {
        {2, true, 1.5, "1.5"},     {2, true, 2.0, "2"},       {2, false, 2.0, "2.00"},
        {-1, true, 2.50, "2.5"},   {-1, true, 1e20, "1e+20"}, {2, true, 1.5e20, "1.5e+20"},
        {3, true, 0.125, "0.125"}, {0, true, 12.0, "12"},
    };
    for (const Format& f : formats) {
        CNumSpinCtrl spin;
        spin.decimals = f.decimals;
        spin.trimZeros = f.trim;
        EXPECT_EQ(spin.FormatValue(f.value).toStdString(), f.text) << f.value;
    }
    struct Range {
        double minimum;
        double maximum;
        double step;
        int intRange;
    };
    // The integer range is the number of steps between the limits, (5000 - 1) / 0.5 = 9998. The
    // last row's 100000 steps are cut to 32767.
    for (const Range& r :
         {Range{0, 1, 0.1, 10}, Range{1, 5000, 0.5, 9998}, Range{0, 100000, 1, 32767}}) {
        CNumSpinCtrl spin;
        spin.minimum = r.minimum;
        spin.maximum = r.maximum;
        spin.step = r.step;
        spin.ApplyRange();
        EXPECT_EQ(spin.IntRange(), r.intRange) << r.maximum;
    }
    CNumSpinCtrl spin;
    spin.minimum = 0;
    spin.maximum = 1;
    spin.step = 0.1;
    spin.decimals = 2;
    spin.ApplyRange();
    spin.SetPos(0);
    // Ten steps of 0.1 span the range, so the eleventh click runs into the maximum and must stay
    // there.
    for (int click = 0; click < 11; ++click) {
        spin.stepBy(1);
    }
    EXPECT_DOUBLE_EQ(spin.GetPos(), 1.0);
    EXPECT_EQ(spin.text().toStdString(), "1");
    // A sum past the maximum by less than the tolerance stays as it is.
    EXPECT_DOUBLE_EQ(spin.ValueAfterClick(0.9 + 1e-10, 1), 1.0 + 1e-10);
    EXPECT_DOUBLE_EQ(spin.ValueAfterClick(0.95, 1), 1.0);
    EXPECT_DOUBLE_EQ(spin.ValueAfterClick(0.0, -1), 0.0);
    spin.wrap = true;
    EXPECT_DOUBLE_EQ(spin.ValueAfterClick(0.0, -1), 1.0);
    EXPECT_DOUBLE_EQ(spin.ValueAfterClick(1.0, 1), 0.0);
    // Positions count steps from the minimum, 0.5 / 0.1 = 5, and values outside the limits go to
    // the ends 0 and 10.
    EXPECT_EQ(spin.IntPosOf(0.5), 5);
    EXPECT_EQ(spin.IntPosOf(-3), 0);
    EXPECT_EQ(spin.IntPosOf(7), 10);
    // A text that is not a number counts as 0.
    EXPECT_DOUBLE_EQ(spin.valueFromText(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(spin.valueFromText(QStringLiteral(" 0.25 ")), 0.25);
}

} // namespace

} // namespace Vantrel::QST
