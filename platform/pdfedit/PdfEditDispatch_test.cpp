#include "platform/pdfedit/PdfEditDispatch.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

std::u16string Text(const std::filesystem::path& path) {
    const std::string s = path.string();
    return {s.begin(), s.end()};
}

// A stitch of four pages by dispatch ids, as the creation library calls it: two sheets, each
// holding two pages side by side in its top half.
TEST(PdfEditDispatchTest, CallsByIdAsTheCallersQuoteThem) {
    TempDir dir;
    WritePagesPdf(dir / "four.pdf", 4, 595.276, 841.89);
    PdfEditLibrary library;
    PdfEditDispatch dispatch(library);
    using V = DispatchValue;
    const auto call = [&](int id, std::vector<V> args) {
        const auto result = dispatch.Invoke(id, args);
        EXPECT_TRUE(result.called) << id << ": " << result.message;
        return result.value;
    };
    EXPECT_EQ(std::get<std::int32_t>(call(206, {V(Text(dir / "four.pdf"))})), 1);
    EXPECT_NE(std::get<std::int32_t>(call(203, {})), 0);
    call(802, {V(1)});
    EXPECT_NEAR(std::get<double>(call(505, {})), 210, 1e-3);
    EXPECT_EQ(std::get<std::int32_t>(call(1504, {V(1), V(2)})), 1);
    call(801, {V(1)});
    for (int sheet = 1; sheet <= 2; ++sheet) {
        for (int half = 0; half < 2; ++half) {
            const auto capture = std::get<std::int32_t>(call(1587, {V(3)}));
            ASSERT_NE(capture, 0);
            call(503, {V(sheet)});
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

TEST(PdfEditDispatchTest, UnknownIdsAndWrongArgumentsAreNoCalls) {
    PdfEditLibrary library;
    PdfEditDispatch dispatch(library);
    using V = DispatchValue;
    const std::vector<std::pair<int, std::vector<V>>> cases = {
        {99999, {}},
        {206, {}},
        {206, {V(3)}},
        {503, {V(u"one")}},
        {923, {V(1.0), V(1.0), V(0.0), V(u"text")}}, // drawing comes with its own issue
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
