/*
 * Checks header and footer stamping at two levels. The first test expands single strings against a
 * fixed context and compares the results exactly. The second runs the command through its dialog
 * on an eight-page file, then reads the text back with pdftotext from the document's current file,
 * so it covers the page list, the drawing and the edit together.
 */
#include "app/tools/HeaderFooter.h"

#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgAddHF.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "tests/fixtures/RunProgram.h"

namespace Vantrel::QST {
namespace {

// Giving the same number as first and last page limits pdftotext to that page, and the final "-"
// sends the text to standard output.
std::string PageText(const std::filesystem::path& file, int page) {
    const std::string number = std::to_string(page);
    return Testing::RunProgram({"pdftotext", "-f", number, "-l", number, file.string(), "-"}).out;
}

TEST(HeaderFooterTags, AreExpandedStrictly) {
    S_TagContext context;
    context.title = u"report.pdf";
    context.fullPath = u"/home/a/report.pdf";
    context.page = 2;
    context.pageCount = 10;
    // 15 December 2026, 13:05:09 local time.
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 15;
    when.tm_hour = 13;
    when.tm_min = 5;
    when.tm_sec = 9;
    // A negative value lets mktime work out whether daylight saving applies, so the test need not
    // know the machine's time zone.
    when.tm_isdst = -1;
    context.now = std::mktime(&when);
    const struct {
        std::u16string text;
        int position;
        std::u16string expected;
    } cases[] = {
        {u"&b100", 0, u"100"},
        {u"&b100", 2, u"102"},
        {u"&b", 0, u"1"},
        {u"&b5-&b7", 1, u"6-8"},
        {u"Page &p of &P", 1, u"Page 2 of 10"},
        {u"A&&B&x&", 0, u"A&B"},
        {u"&f|&F", 0, u"report.pdf|/home/a/report.pdf"},
        {u"&d &T", 0, u"12/15/2026 13:05:09"},
        {u"&D", 0, u"Tuesday,December 15,2026"},
        {u"&t", 0, u"01:05:09 PM"},
        // At most nine digits belong to the tag; the number never overflows.
        {u"&b9999999999", 1, u"10000000009"},
        {u"&", 0, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandHeaderFooterTags(c.text, c.position, context), c.expected)
            << QString::fromStdU16String(c.text).toStdString();
    }
}

TEST_F(ToolCommandsTest, HeaderAndFooterCarryBatesNumbersOnTheChosenPages) {
    const std::filesystem::path file = folder / "eight.pdf";
    Testing::WriteNumberedPdf(file, 8);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Enabled(Command::kHeaderFooter));
    Run(Command::kHeaderFooter, [](QDialog& dialog) {
        auto& hf = static_cast<CDlgAddHF&>(dialog);
        // The gaps tell the two numberings apart: the Bates number follows the place in this list
        // (100, 101, 102), while &p follows the page itself (3, 5, 7).
        hf.SetListText(QStringLiteral("3,5,7"));
        hf.SetHeaderText(QStringLiteral("Case &b100"));
        hf.SetFooterText(QStringLiteral("A&&B&x& page &p of &P"));
        Shot(dialog, "header-footer-dialog");
        dialog.accept();
    });
    const std::filesystem::path current = view->Doc().CurrentFile();
    const struct {
        int page;
        const char* bates;
    } expected[] = {{3, "Case 100"}, {5, "Case 101"}, {7, "Case 102"}};
    for (const auto& e : expected) {
        const std::string text = PageText(current, e.page);
        EXPECT_NE(text.find(e.bates), std::string::npos) << text;
        // "& " is no tag: both characters go.
        EXPECT_NE(text.find("A&Bpage " + std::to_string(e.page) + " of 8"), std::string::npos)
            << text;
    }
    // Page 4 lies between two chosen pages, so a list wrongly read as a range would show here.
    EXPECT_EQ(PageText(current, 4).find("Case"), std::string::npos);
    EXPECT_TRUE(view->Doc().IsModified());
    EXPECT_EQ(view->PageCount(), 8);
}

} // namespace
} // namespace Vantrel::QST
