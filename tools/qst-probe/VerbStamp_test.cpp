/*
 * Runs the probe's stamp and img2pdf verbs as separate processes and judges them by exit code,
 * error text and the files they leave. Each test works in its own temporary folder, which also
 * holds the registry the probe uses, so stored options never come from the machine. Results are
 * read back with outside tools such as qpdf, pdftotext or pdfimages. The exit codes checked are 0
 * for success, 2 for wrong arguments and 3 for a refused job.
 */
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Probe {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Testing::RunProbe;

constexpr const char* kWatermarkKey = "Software\\Vantrel\\Quillstone\\3.0\\Options\\Watermarks";

// The stored first watermark: level text (so that it reads back as one word), fully opaque.
void StoreLevelWatermark() {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(RunProbe({"reg", "set", "HKCU", kWatermarkKey, "Count", "1"}).exitCode, 0);
    ASSERT_EQ(RunProbe({"reg", "set", "--string", "HKCU", std::string(kWatermarkKey) + "\\0",
                        "TextWatermarkAngle", "0"})
                  .exitCode,
              0);
    ASSERT_EQ(RunProbe({"reg", "set", "HKCU", std::string(kWatermarkKey) + "\\0",
                        "WatermarkOpacity", "100"})
                  .exitCode,
              0);
}

TEST(VerbStampTest, StampsTheSelectedPagesWithTheStoredWatermark) {
    const Testing::TempDir dir;
    // Must be set before the first probe run, because the settings pass from one process to the
    // next only through this folder.
    const Testing::ScopedEnv registry("QST_REGISTRY_DIR", dir.Path().string());
    StoreLevelWatermark();
    WritePagesPdf(dir / "in.pdf", 3);
    const std::string in = (dir / "in.pdf").string();
    const std::string out = (dir / "out.pdf").string();
    const auto run = RunProbe({"stamp", in, out, "--text", "CONFIDENTIAL", "--pages", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QpdfCheckPasses(out));
    for (int page = 1; page <= 3; ++page) {
        const std::string text = PdfText(out, page, page);
        // Compares two truth values, so the stamp must be on page 2 and must be missing from pages
        // 1 and 3.
        EXPECT_EQ(text.find("CONFIDENTIAL") != std::string::npos, page == 2) << page << text;
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
    }
    // The first run already wrote out.pdf, so a second run to the same path must fail.
    EXPECT_EQ(RunProbe({"stamp", in, out, "--text", "again"}).exitCode, 3) << "OUT replaced";

    const std::string behind = (dir / "behind.pdf").string();
    ASSERT_EQ(RunProbe({"stamp", in, behind, "--text", "UNDER", "--behind"}).exitCode, 0);
    const std::string all = PdfText(behind, 1, 3);
    EXPECT_LT(all.find("Page 1"), all.find("Page 2"));
    EXPECT_LT(all.find("Page 2"), all.find("Page 3"));
    EXPECT_EQ(ArraySize(Get(QpdfJson(behind), "pages")), 3u);

    const std::string greek = (dir / "greek.pdf").string();
    // The bytes are UTF-8 for U+0395 U+03BB U+03BB; the error must name the first of them and no
    // output may be left.
    const auto refused = RunProbe({"stamp", in, greek, "--text", "\xCE\x95\xCE\xBB\xCE\xBB"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("U+0395"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(greek));

    // Exactly one of --text and --image is required: neither and both are usage errors.
    EXPECT_EQ(RunProbe({"stamp", in, (dir / "x.pdf").string()}).exitCode, 2);
    EXPECT_EQ(RunProbe({"stamp", in, (dir / "x.pdf").string(), "--text", "a", "--image", "b.png"})
                  .exitCode,
              2);
}

TEST(VerbImg2PdfTest, ImagesBecomeOnePagePdfsAndMetafilesAreRefused) {
    const Testing::TempDir dir;
    const Testing::ScopedEnv registry("QST_REGISTRY_DIR", dir.Path().string());
    // At 36 dpi the 200 by 100 point page becomes 100 by 50 pixels (200 * 36 / 72 = 100), the size
    // looked for below. With -singlefile the picture is named page.png, without a page number.
    WritePagesPdf(dir / "page.pdf", 1, 200, 100);
    // A picture from the page itself: pdftoppm's PNG.
    ASSERT_EQ(Testing::RunProgram({"pdftoppm", "-png", "-r", "36", "-singlefile",
                                   (dir / "page.pdf").string(), (dir / "page").string()})
                  .exitCode,
              0);
    const std::string out = (dir / "picture.pdf").string();
    const auto run = RunProbe({"img2pdf", (dir / "page.png").string(), out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QpdfCheckPasses(out));
    EXPECT_EQ(ArraySize(Get(QpdfJson(out), "pages")), 1u);
    const auto list = Testing::RunProgram({"pdfimages", "-list", out});
    EXPECT_NE(list.out.find("   100    50  rgb"), std::string::npos) << list.out;

    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the probe starts. The space after \x9A ends the hex escape.
    std::ofstream(dir / "old.wmf", std::ios::binary) << "\xD7\xCD\xC6\x9A metafile";
    const auto metafile =
        RunProbe({"img2pdf", (dir / "old.wmf").string(), (dir / "old.pdf").string()});
    EXPECT_EQ(metafile.exitCode, 3);
    EXPECT_NE(metafile.err.find("code 1005"), std::string::npos) << metafile.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "old.pdf"));
    EXPECT_EQ(RunProbe({"img2pdf", "only-one"}).exitCode, 2);
}

} // namespace
} // namespace Vantrel::Probe
