/*
 * Runs the pdfedit operations as a chain, each reading the file the one before wrote, then
 * inspects the final PDF with other tools; a second test covers the exit codes.
 */
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace Vantrel::Testing;
using namespace Vantrel::Testing::PdfEdit;

TEST(VerbPdfEditTest, MergeRotateEncrypt) {
    TempDir dir;
    WritePagesPdf(dir / "a.pdf", 2);
    WritePagesPdf(dir / "b.pdf", 3);
    const auto a = (dir / "a.pdf").string();
    const auto merged = (dir / "merged.pdf").string();
    const auto turned = (dir / "turned.pdf").string();
    const auto locked = (dir / "locked.pdf").string();
    ASSERT_EQ(RunProbe({"pdfedit", "merge", a, (dir / "b.pdf").string(), merged}).exitCode, 0);
    ASSERT_EQ(RunProbe({"pdfedit", "rotate", merged, turned, "270"}).exitCode, 0);
    ASSERT_EQ(RunProbe({"pdfedit", "encrypt", turned, locked, "u", "o", "40"}).exitCode, 0);
    EXPECT_TRUE(QpdfCheckPasses(locked, "u"));
    const auto json = QpdfJson(locked, "o");
    // The 2 pages of a.pdf and the 3 of b.pdf make 5. Index 4 below is the last of them, so it
    // shows that the rotation reached the end of the merged file, and its text is still "Page 3"
    // from b.pdf.
    ASSERT_EQ(ArraySize(Get(json, "pages")), 5u);
    EXPECT_EQ(NumberOf(Member(PageDictionary(json, 4), "/Rotate")), 270);
    EXPECT_EQ(NumberOf(Member(Get(Get(json, "encrypt"), "parameters"), "bits")), 40);
    EXPECT_NE(PdfText(locked, 5, 5, "u").find("Page 3"), std::string::npos);
}

TEST(VerbPdfEditTest, FailuresAndUsage) {
    TempDir dir;
    const auto missing =
        RunProbe({"pdfedit", "rotate", (dir / "none.pdf").string(), (dir / "out.pdf").string()});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_EQ(missing.err.rfind("error: load: ", 0), 0u) << missing.err;
    EXPECT_EQ(RunProbe({"pdfedit", "spin"}).exitCode, 2);
    // Neither file exists, so exit code 2 instead of 3 shows that the key length is checked before
    // loading.
    EXPECT_EQ(RunProbe({"pdfedit", "encrypt", "a", "b", "u", "o", "64"}).exitCode, 2);
}

} // namespace
