/*
 * Runs the built program on a one-page PDF, once per output name and option set, and checks the
 * exit code and the files left in a temporary folder. A last run checks what the image export
 * prints.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

TEST(ConvertHtmlOrImagesTest, HtmlAndImageTargetsAndTheirOptions) {
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Hello").WriteTo(dir / "in.pdf");
    struct Case {
        const char* name;
        // The first entry is the output name, which is joined to the temporary folder; the rest
        // follow it on the command line unchanged.
        std::vector<std::string> extra;
        int exitCode;
        const char* written; // a file the run leaves, relative to the folder; empty: none
    };
    // Exit code 2 marks bad arguments. The dpi rows sit just outside the range 1 to 2400, at 0 and
    // 2401. The input has one page, so the multipage GIF takes the number 2, one past the last
    // page, while a single-page image takes 1.
    const Case cases[] = {
        {"Html", {"out.html"}, 0, "out_files/image001.jpg"},
        {"HtmlUpperCase", {"page.HTM"}, 0, "page.HTM"},
        {"Png", {"out.png", "--dpi", "144"}, 0, "out_1.png"},
        {"AnimatedGif", {"anim.gif", "--multipage"}, 0, "anim_2.gif"},
        {"TiffPages", {"scan.tiff", "--pages", "1"}, 0, "scan_1.tif"},
        {"DpiZero", {"z.png", "--dpi", "0"}, 2, ""},
        {"DpiNotANumber", {"n.png", "--dpi", "72dpi"}, 2, ""},
        {"DpiTooHigh", {"h.png", "--dpi", "2401"}, 2, ""},
        {"DpiTwice", {"t.png", "--dpi", "72", "--dpi", "96"}, 2, ""},
        {"MultipageOnHtml", {"m.html", "--multipage"}, 2, ""},
        {"MethodOnImage", {"k.png", "--method", "text"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {Testing::ProbeProgram().string(), "convert",
                                         (dir / "in.pdf").string(), (dir / c.extra[0]).string()};
        args.insert(args.end(), c.extra.begin() + 1, c.extra.end());
        const auto run = Testing::RunProgram(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // A refused command line must leave no file under the requested output name.
        if (std::string(c.written).empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir / c.extra[0]));
        } else {
            EXPECT_TRUE(std::filesystem::exists(dir / c.written));
        }
    }
    // The image export names each file it wrote.
    const auto run = Testing::RunProgram({Testing::ProbeProgram().string(), "convert",
                                          (dir / "in.pdf").string(), (dir / "list.bmp").string()});
    EXPECT_EQ(run.out, (dir / "list_1.bmp").string() + "\n");
}

} // namespace
