#include "platform/office/ExcelWorkbookModel.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Office {
namespace {

struct TypedCase {
    std::u16string typed;
    ExcelValueKind kind;
    double number;
    std::u16string format;
};

// What a typed value reads as: numbers in their written forms, percents as fractions, dates
// day first, and everything else (formulas included) as text.
TEST(ExcelWorkbookModelTest, TypedValuesReadAsAWorkbookReadsThem) {
    const TypedCase cases[] = {
        {u"1,234.50", ExcelValueKind::Number, 1234.5, u""},
        {u"(7,628.25)", ExcelValueKind::Number, -7628.25, u""},
        {u"-$12", ExcelValueKind::Number, -12.0, u""},
        {u"3.7%", ExcelValueKind::Number, 0.037, u"0.0%"},
        {u"15%", ExcelValueKind::Number, 0.15, u"0%"},
        {u" 42 ", ExcelValueKind::Number, 42.0, u""},
        {u"25/12/2005", ExcelValueKind::Date, 38711.0, u"dd/mm/yyyy"},
        {u"12/25/2005", ExcelValueKind::Date, 38711.0, u"mm/dd/yyyy"},
        {u"1/3/1900", ExcelValueKind::Date, 61.0, u"dd/mm/yyyy"},
        {u"31/2/2005", ExcelValueKind::Text, 0.0, u""},
        {u"12-345", ExcelValueKind::Text, 0.0, u""},
        {u"1,23", ExcelValueKind::Text, 0.0, u""},
        {u"=SUM(A1:A3)", ExcelValueKind::Text, 0.0, u""},
        {u"+1", ExcelValueKind::Number, 1.0, u""},
        {u"@home", ExcelValueKind::Text, 0.0, u""},
        {u"(12", ExcelValueKind::Text, 0.0, u""},
        {u"007", ExcelValueKind::Text, 0.0, u""},
        {u"0.75", ExcelValueKind::Number, 0.75, u""},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        const TypedValue value = ReadTypedValue(c.typed);
        EXPECT_EQ(value.kind, c.kind);
        if (c.kind != ExcelValueKind::Text) {
            EXPECT_EQ(value.number, c.number);
            EXPECT_EQ(value.format, c.format);
        }
    }
}

// A cell formatted as text, an apostrophe and a formula-looking text all stay texts; a number
// typed into a General cell becomes a number.
TEST(ExcelWorkbookModelTest, ValuesKeepTextWhereAskedAndNeverBecomeFormulas) {
    ExcelWorkbookModel book;
    ASSERT_TRUE(book.SetNumberFormat(1, 1, u"@"));
    book.SetValue(1, 1, u"007");
    book.SetValue(1, 2, u"'=1+2");
    book.SetValue(1, 3, u"=1+2");
    book.SetValue(1, 4, u"-5");
    book.SetValue(1, 5, u"@x");
    const auto& cells = book.Sheets()[0].cells;
    EXPECT_EQ(cells.at({1, 1}).kind, ExcelValueKind::Text);
    EXPECT_EQ(cells.at({1, 1}).text, u"007");
    EXPECT_EQ(cells.at({1, 2}).text, u"=1+2");
    EXPECT_EQ(cells.at({1, 3}).kind, ExcelValueKind::Text);
    EXPECT_EQ(cells.at({1, 4}).kind, ExcelValueKind::Number);
    EXPECT_EQ(cells.at({1, 4}).number, -5.0);
    EXPECT_EQ(cells.at({1, 5}).kind, ExcelValueKind::Text);
    EXPECT_FALSE(book.SetNumberFormat(2, 1, u"[$$-809"));
    EXPECT_FALSE(book.SetNumberFormat(2, 1, u"\"open"));
    EXPECT_TRUE(book.SetNumberFormat(2, 1, u"[$$-809]#,##0.00"));
    book.SetValue(0, 1, u"x");
    book.SetValue(1, ExcelWorkbookModel::kMaxColumns + 1, u"x");
    EXPECT_EQ(cells.size(), 6U);
}

// Sheet names: forbidden characters replaced, cut to 31 units, apostrophes off the ends, unique
// whatever the letter case.
TEST(ExcelWorkbookModelTest, SheetNamesAreMadeValidAndUnique) {
    EXPECT_EQ(MakeValidSheetName(u"Page 1", {}), u"Page 1");
    EXPECT_EQ(MakeValidSheetName(u"a[b]:c*d?e/f\\g", {}), u"a_b__c_d_e_f_g");
    EXPECT_EQ(MakeValidSheetName(u"'quoted'", {}), u"quoted");
    EXPECT_EQ(MakeValidSheetName(u"", {}), u"Sheet");
    const std::u16string longName(40, u'x');
    EXPECT_EQ(MakeValidSheetName(longName, {}).size(), 31U);
    EXPECT_EQ(MakeValidSheetName(u"page 1", {u"Page 1"}), u"page 1 (2)");
    const std::u16string cut = MakeValidSheetName(longName, {std::u16string(31, u'X')});
    EXPECT_EQ(cut, std::u16string(27, u'x') + u" (2)");

    ExcelWorkbookModel book;
    book.SetSheetName(u"Totals");
    EXPECT_EQ(book.AddSheetAfter(1), 2);
    book.SetSheetName(u"totals");
    EXPECT_EQ(book.Sheets()[1].name, u"totals (2)");
    book.SetSheetName(u"Other");
    EXPECT_EQ(book.Sheets()[1].name, u"Other");
}

// Auto-fit follows the longest line of a column's cells and its font size; the used range
// counts the cells from A1 to the last row and column.
TEST(ExcelWorkbookModelTest, AutoFitAndUsedRange) {
    ExcelWorkbookModel book;
    book.SetValue(1, 1, u"abcdefghij");
    book.SetValue(3, 2, u"ab\nabcdefghijklmnopqrst");
    ExcelFont big;
    big.size = 22.0;
    book.SetFont(3, 2, big);
    book.AutoFitColumns();
    EXPECT_NEAR(book.ColumnWidth(1), 10.71, 0.01);
    EXPECT_NEAR(book.ColumnWidth(2), 40.71, 0.01);
    EXPECT_DOUBLE_EQ(book.ColumnWidth(3), ExcelWorkbookModel::kDefaultWidth);
    EXPECT_EQ(book.UsedCellCount(), 6);
}

} // namespace
} // namespace Vantrel::Platform::Office
