/*
 * Drives a real PdfEditLibrary through numeric ids, with files in a temporary directory, and looks
 * into the saved PDFs afterwards. The first two tests play whole jobs, where the order of calls
 * matters because a step depends on the document, page, unit or origin chosen before it. The last
 * one shows the line between a call that was not made and one that was made and failed.
 */
#include "platform/pdfedit/PdfEditDispatch.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// Each byte becomes one UTF-16 unit, which gives the right text for ASCII paths.
std::u16string Text(const std::filesystem::path& path) {
    const std::string s = path.string();
    return {s.begin(), s.end()};
}

using V = DispatchValue;

// A call that must be made (its result is the library's).
auto Caller(PdfEditDispatch& dispatch) {
    // The lambda keeps a reference, so the dispatcher must outlive it. The check is an EXPECT
    // because gtest's ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    return [&dispatch](int id, std::vector<V> args) {
        const auto result = dispatch.Invoke(id, args);
        EXPECT_TRUE(result.called) << id << ": " << result.message;
        return result.value;
    };
}

// A stitch of four pages by dispatch ids, as the creation library calls it: two sheets, each
// holding two pages side by side in its top half.
TEST(PdfEditDispatchTest, CallsByIdAsTheCallersQuoteThem) {
    TempDir dir;
    WritePagesPdf(dir / "four.pdf", 4, 595.276, 841.89);
    PdfEditLibrary library;
    PdfEditDispatch dispatch(library);
    const auto call = Caller(dispatch);
    EXPECT_EQ(std::get<std::int32_t>(call(206, {V(Text(dir / "four.pdf"))})), 1);
    EXPECT_NE(std::get<std::int32_t>(call(203, {})), 0);
    call(802, {V(1)});
    EXPECT_NEAR(std::get<double>(call(505, {})), 210, 1e-3);
    // Two blank pages go in front, so the four source pages become 3 to 6.
    EXPECT_EQ(std::get<std::int32_t>(call(1504, {V(1), V(2)})), 1);
    call(801, {V(1)});
    for (int sheet = 1; sheet <= 2; ++sheet) {
        for (int half = 0; half < 2; ++half) {
            // Page 3 is captured each time: a capture takes the page out of the list and the next
            // one moves up, which is why the 6 pages end as 2.
            const auto capture = std::get<std::int32_t>(call(1587, {V(3)}));
            ASSERT_NE(capture, 0);
            call(503, {V(sheet)});
            // In millimetres, half of A4 each way: 210 / 2 = 105 and 297 / 2 = 148.5, with the
            // second page of a sheet starting at 105. The top of 0 means the upper edge only
            // because 801 chose the top-left origin.
            EXPECT_EQ(std::get<std::int32_t>(
                          call(1588, {V(capture), V(half * 105.0), V(0.0), V(105.0), V(148.5)})),
                      1);
        }
    }
    call(801, {V(0)});
    EXPECT_EQ(std::get<std::int32_t>(call(501, {})), 2);
    EXPECT_EQ(std::get<std::int32_t>(call(207, {V(Text(dir / "sheets.pdf"))})), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "sheets.pdf"));
    const auto text = PdfText(dir / "sheets.pdf", 2, 2);
    EXPECT_NE(text.find("Page 3"), std::string::npos);
    EXPECT_NE(text.find("Page 4"), std::string::npos);
}

// A centred text stamp beneath the content of page 2, as the viewer's stamp panel draws it: the
// words stand centred on the page's middle and only on that page.
TEST(PdfEditDispatchTest, DrawingCallsAsTheStampPanelMakesThem) {
    TempDir dir;
    WritePagesPdf(dir / "two.pdf", 2, 400, 400);
    PdfEditLibrary library;
    PdfEditDispatch dispatch(library);
    const auto call = Caller(dispatch);
    ASSERT_EQ(std::get<std::int32_t>(call(206, {V(Text(dir / "two.pdf"))})), 1);
    call(503, {V(2)});
    const auto font = std::get<std::int32_t>(call(606, {V(9)}));
    ASSERT_NE(font, 0);
    call(604, {V(font)});
    call(902, {V(30.0)});
    call(901, {V(0.0), V(0.0), V(1.0)});
    call(1564, {V(40)});
    EXPECT_GT(std::get<double>(call(1519, {})), std::get<double>(call(1517, {})));
    EXPECT_NEAR(std::get<double>(call(904, {V(u"SEAL")})), library.GetTextWidth(u"SEAL"), 1e-9);
    ASSERT_GT(std::get<std::int32_t>(call(1514, {})), 0);
    ASSERT_GT(std::get<std::int32_t>(call(1509, {V(1), V(1)})), 0);
    // Must come before the text is drawn, and is switched off again after it.
    call(1507, {V(1)});
    call(905, {V(1)});
    EXPECT_EQ(std::get<std::int32_t>(call(923, {V(200.0), V(200.0), V(0.0), V(u"SEAL")})), 1);
    call(1507, {V(0)});
    ASSERT_EQ(std::get<std::int32_t>(call(207, {V(Text(dir / "stamped.pdf"))})), 1);
    EXPECT_TRUE(QpdfCheckPasses(dir / "stamped.pdf"));
    EXPECT_EQ(PdfText(dir / "stamped.pdf", 1, 1).find("SEAL"), std::string::npos);
    // With -bbox, pdftotext writes each word as an element with its box in attributes. The search
    // goes from the word back to its opening tag, then 6 characters past the start of each
    // attribute name to reach the number.
    const auto bbox = Vantrel::Testing::RunProgram(
        {"pdftotext", "-bbox", "-f", "2", "-l", "2", (dir / "stamped.pdf").string(), "-"});
    const auto word = bbox.out.find(">SEAL<");
    ASSERT_NE(word, std::string::npos) << bbox.out;
    const auto line = bbox.out.rfind("<word", word);
    const double xMin = std::stod(bbox.out.substr(bbox.out.find("xMin=\"", line) + 6));
    const double xMax = std::stod(bbox.out.substr(bbox.out.find("xMax=\"", line) + 6));
    // The text is anchored at x = 200 with centred alignment, so the middle of the word must lie
    // there whatever its width.
    EXPECT_NEAR((xMin + xMax) / 2, 200, 1.0);
}

TEST(PdfEditDispatchTest, UnknownIdsAndWrongArgumentsAreNoCalls) {
    PdfEditLibrary library;
    PdfEditDispatch dispatch(library);
    // In turn: an unknown id, a missing argument, a number for a path, a text for a page number,
    // three of four arguments and four of five.
    const std::vector<std::pair<int, std::vector<V>>> cases = {
        {99999, {}},
        {206, {}},
        {206, {V(3)}},
        {503, {V(u"one")}},
        {923, {V(1.0), V(1.0), V(u"text")}},
        {1644, {V(1.0), V(1.0), V(1.0), V(1.0)}},
    };
    for (const auto& [id, args] : cases) {
        SCOPED_TRACE(id);
        const auto result = dispatch.Invoke(id, args);
        EXPECT_FALSE(result.called);
        EXPECT_FALSE(result.message.empty());
    }
    // A call that was made but failed carries the library's message.
    const auto failed = dispatch.Invoke(503, std::vector<V>{V(1)});
    EXPECT_TRUE(failed.called);
    EXPECT_EQ(std::get<std::int32_t>(failed.value), 0);
    EXPECT_FALSE(failed.message.empty());
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
