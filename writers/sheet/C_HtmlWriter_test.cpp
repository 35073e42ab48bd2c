#include "writers/sheet/C_HtmlWriter.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/sheet/testing/HtmlReaders.h"
#include "writers/sheet/testing/HtmlTestDocuments.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::ReadTextFile;

std::filesystem::path LibraryFile() {
    return std::filesystem::path(QST_SOURCE_FOLDER) / "writers/sheet/qv_jsgraphics.js";
}

struct HtmlRun {
    Testing::TempDir dir;
    std::filesystem::path html;
    S_HtmlWriterResult result;
    std::string text;

    HtmlRun(const Testing::PdfBuilder& pdf,
            std::string_view name,
            S_HtmlWriterRequest request = {},
            bool imagesToBackground = true) {
        pdf.WriteTo(dir / "source.pdf");
        html = dir / std::string(name);
        C_PDF_ConversionSource source(dir / "source.pdf");
        source.Document().options.bImagesToBkgrnd = imagesToBackground;
        request.outputPath = html;
        if (!request.libraryFile) {
            request.libraryFile = LibraryFile();
        }
        result = C_HtmlWriter(source, request).Result();
        text = ReadTextFile(html);
    }
};

// The `top:` values of the page boxes, in order.
std::vector<int> PageBoxTops(const std::string& html) {
    std::vector<int> tops;
    const std::regex box("left:50%;margin-left:-[0-9]+px;top:([0-9]+)px;width:[0-9]+px;"
                         "height:([0-9]+)px;border-style:outset");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), box);
         it != std::sregex_iterator(); ++it) {
        tops.push_back(std::stoi((*it)[1]));
    }
    return tops;
}

TEST(CHtmlWriterTest, PagesStackWithoutOverlapAndEachPictureTagNamesAWrittenFile) {
    S_HtmlWriterRequest withoutShapes;
    withoutShapes.pathReader = nullptr;
    HtmlRun run(Testing::ReportDocument(), "my report&co.html", withoutShapes);
    ASSERT_TRUE(run.result.written) << run.result.message;
    EXPECT_TRUE(run.result.warnings.empty()) << run.result.warnings.front();
    EXPECT_EQ(run.result.pagesWritten, 3);
    // Every box moves the next one down by its height and the gap, a page without text too.
    EXPECT_EQ(PageBoxTops(run.text), (std::vector<int>{0, 310, 720}));
    const auto summary = Testing::ReadHtmlSummary(run.html);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->charsets, (std::vector<std::string>{"UTF-8"}));
    ASSERT_EQ(summary->images.size(), 3U);
    EXPECT_EQ(run.result.picturesWritten, 3);
    for (std::size_t i = 0; i < summary->images.size(); ++i) {
        // The folder comes from the file's stem; the reference is "/"-separated and encoded.
        EXPECT_EQ(summary->images[i],
                  "my%20report%26co_files/image00" + std::to_string(i + 1) + ".jpg");
        EXPECT_TRUE(std::filesystem::is_regular_file(run.dir / "my report&co_files" /
                                                     ("image00" + std::to_string(i + 1) + ".jpg")));
    }
    // No vector shapes without a path reader: no script and no copy of the library.
    EXPECT_TRUE(summary->scripts.empty());
    EXPECT_FALSE(std::filesystem::exists(run.dir / "my report&co_files/qv_jsgraphics.js"));
    // The page picture is drawn without the text the blocks show, at 1000 pixels the long side.
    EXPECT_NE(run.text.find("width=\"400\" height=\"300\""), std::string::npos);
    EXPECT_NE(run.text.find(">Quarterly report</div>"), std::string::npos);
    EXPECT_NE(run.text.find("div.cls_"), std::string::npos);
}

TEST(CHtmlWriterTest, PageWhosePictureCannotBeMadeKeepsItsTextAndHasNoImageTag) {
    S_HtmlWriterRequest request;
    request.limits.pictureLongSide = 40000; // past the drawing's bounds
    request.pages = {1};
    HtmlRun run(Testing::ReportDocument(), "big.html", request);
    ASSERT_TRUE(run.result.written) << run.result.message;
    EXPECT_EQ(run.result.picturesWritten, 0);
    ASSERT_EQ(run.result.warnings.size(), 1U);
    EXPECT_NE(run.result.warnings[0].find("page 1: no page picture"), std::string::npos);
    EXPECT_EQ(run.text.find("<img"), std::string::npos);
    EXPECT_NE(run.text.find("Quarterly report"), std::string::npos);
    EXPECT_EQ(PageBoxTops(run.text).size(), 1U);
}

TEST(CHtmlWriterTest, UnwritableTargetReportsAndLeavesNoFile) {
    Testing::TempDir dir;
    Testing::ReportDocument().WriteTo(dir / "source.pdf");
    C_PDF_ConversionSource source(dir / "source.pdf");
    S_HtmlWriterRequest request;
    request.outputPath = dir / "missing" / "out.html";
    request.pagePictures = false;
    const C_HtmlWriter writer(source, request);
    EXPECT_FALSE(writer.Result().written);
    EXPECT_NE(writer.Result().message.find("Could Not be Saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(request.outputPath));
}

// Two plain pages and a third of coloured noise, whose picture is far larger.
Testing::PdfBuilder NoisyThirdPageDocument() {
    std::mt19937 random(36);
    std::uniform_int_distribution<int> level(0, 99);
    std::string noise;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            noise += "0." + std::to_string(level(random)) + " 0." + std::to_string(level(random)) +
                     " 0.5 rg " + std::to_string(x * 4) + " " + std::to_string(y * 4) +
                     " 4 4 re f ";
        }
    }
    const std::string text = Testing::LinesContent({{"F2", 11, 20, 100, "plain page"}});
    return Testing::PagesDocument({{200, 200, text}, {200, 200, text}, {400, 400, noise}});
}

std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

S_HtmlWriterResult ConvertTo(const std::filesystem::path& source,
                             const std::filesystem::path& html) {
    C_PDF_ConversionSource document(source);
    S_HtmlWriterRequest request;
    request.outputPath = html;
    request.libraryFile = LibraryFile();
    request.pathReader = nullptr;
    return C_HtmlWriter(document, request).Result();
}

// The disk fills on page 3 (files past a size fail to grow, as on a full disk): the run fails,
// and the user's own HTML file and companion folder are byte for byte as they were, with
// nothing of the run beside them.
TEST(CHtmlWriterDeathTest, AFailedWriteFailsTheRunAndLeavesTheUsersFilesAlone) {
    Testing::TempDir dir;
    NoisyThirdPageDocument().WriteTo(dir / "source.pdf");
    std::filesystem::create_directory(dir / "measure");
    ASSERT_TRUE(ConvertTo(dir / "source.pdf", dir / "measure" / "m.html").written);
    const auto size = [&](const char* name) {
        return std::filesystem::file_size(dir / "measure" / "m_files" / name);
    };
    const std::uintmax_t plain = std::max(size("image001.jpg"), size("image002.jpg"));
    ASSERT_GT(size("image003.jpg"), plain + 1000);
    std::filesystem::remove_all(dir / "measure");

    std::ofstream(dir / "user.html") << "my own page";
    std::filesystem::create_directory(dir / "user_files");
    std::ofstream(dir / "user_files" / "image001.jpg") << "my own picture";
    const auto convertOnAFullDisk = [&] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = plain + 500;
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        const S_HtmlWriterResult result = ConvertTo(dir / "source.pdf", dir / "user.html");
        const bool page3 = result.message.find("page 3") != std::string::npos;
        std::_Exit(!result.written && page3 ? 7 : 1);
    };
    EXPECT_EXIT(convertOnAFullDisk(), testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadTextFile(dir / "user.html"), "my own page");
    EXPECT_EQ(Entries(dir / "user_files"), (std::set<std::string>{"image001.jpg"}));
    EXPECT_EQ(ReadTextFile(dir / "user_files" / "image001.jpg"), "my own picture");
    EXPECT_EQ(Entries(dir.Path()),
              (std::set<std::string>{"source.pdf", "user.html", "user_files"}));
}

// A companion folder that is the user's own is never written into: the pictures go to a free
// name, which later runs to the same target take again as theirs and replace.
TEST(CHtmlWriterTest, TheUsersFolderIsLeftAndOursIsReplaced) {
    Testing::TempDir dir;
    Testing::ReportDocument().WriteTo(dir / "source.pdf");
    std::filesystem::create_directory(dir / "user_files");
    std::ofstream(dir / "user_files" / "image001.jpg") << "my own picture";
    for (int run = 0; run < 2; ++run) {
        const S_HtmlWriterResult result = ConvertTo(dir / "source.pdf", dir / "user.html");
        ASSERT_TRUE(result.written) << result.message;
        const std::string html = ReadTextFile(dir / "user.html");
        EXPECT_NE(html.find("src=\"user_files-2/image001.jpg\""), std::string::npos);
        EXPECT_EQ(Entries(dir / "user_files-2"),
                  (std::set<std::string>{".qst-html-target", "image001.jpg", "image002.jpg",
                                         "image003.jpg"}));
        EXPECT_EQ(ReadTextFile(dir / "user_files" / "image001.jpg"), "my own picture");
        EXPECT_EQ(Entries(dir.Path()),
                  (std::set<std::string>{"source.pdf", "user.html", "user_files", "user_files-2"}));
    }
}

// Text that tries to leave its element, its attribute or the style sheet, a link target with a
// script scheme and one with quotes, and a font name that closes the style sheet.
Testing::PdfBuilder HostileDocument() {
    using Testing::TestLine;
    const std::string content = Testing::LinesContent({
        {"F2", 11, 20, 260, "</div><script>alert(1)</script>"},
        {"F2", 11, 20, 240, "\"><img src=x onerror=alert(2)>"},
        {"F2", 11, 20, 220, "x' onmouseover='alert(3)"},
        {"F2", 11, 20, 200, "see http://example.com/\"onclick=\"alert(4) now"},
        {"F2", 11, 20, 180, "javascript:alert(5) &amp; &lt;b&gt;"},
        {"F3", 11, 20, 160, "styled text"},
    });
    return Testing::PagesDocument({{400, 300, content}},
                                  "Evil#7D#3C#2Fstyle#3E#3Cscript#3Ealert#286#29#3C#2Fscript#3E");
}

// A stroked slanted line of the page reaches the drawing script as a line, not the picture.
TEST(CHtmlWriterTest, APagesVectorLinesBecomeDrawingScriptCalls) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    pdf.AddStream("", "2 w 10 90 m 110 40 l S");
    pdf.SetTrailer("/Root 1 0 R");
    const HtmlRun run(pdf, "lines.html");
    EXPECT_TRUE(run.result.scriptWritten);
    EXPECT_NE(run.text.find("jg.drawLine(10,10,110,60)"), std::string::npos) << run.text;
}

// The CSS rule of the class a text block names.
std::string RuleOfBlock(const std::string& html, const std::string& text) {
    const std::size_t at = html.find("\">" + text + "</div>");
    const std::size_t classAt = html.rfind("class=\"", at);
    if (at == std::string::npos || classAt == std::string::npos) {
        return {};
    }
    const std::string name = html.substr(classAt + 7, at - classAt - 7);
    const std::size_t rule = html.find("div." + name + "{");
    return rule == std::string::npos ? std::string()
                                     : html.substr(rule, html.find('}', rule) - rule + 1);
}

// Bold and italic faces keep their weight and style in the classes: standard names of
// subsets, a short weight in a symbolic font's name, the descriptor's ForceBold flag.
TEST(CHtmlWriterTest, BoldAndItalicFacesKeepTheirWeightAndStyle) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 8 0 R /F4 10 0 R >> >> >>");
    pdf.AddStream("", "BT /F1 12 Tf 20 170 Td (Subset bold) Tj ET "
                      "BT /F2 12 Tf 20 140 Td (Short weight) Tj ET "
                      "BT /F3 12 Tf 20 110 Td (Forced bold) Tj ET "
                      "BT /F4 12 Tf 20 80 Td (Subset italic) Tj ET");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /ZUQXRQ+Times-Bold "
                  "/Encoding /WinAnsiEncoding >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /TACTGM+NimbusRomNo9L-Medi "
                  "/FontDescriptor 7 0 R >>");
    pdf.AddObject("<< /Type /FontDescriptor /FontName /TACTGM+NimbusRomNo9L-Medi /Flags 4 >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /QQQNoSuchFace "
                  "/FontDescriptor 9 0 R /Encoding /WinAnsiEncoding >>");
    pdf.AddObject("<< /Type /FontDescriptor /FontName /QQQNoSuchFace /Flags 262178 >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /OANZJJ+Times-Italic "
                  "/Encoding /WinAnsiEncoding >>");
    pdf.SetTrailer("/Root 1 0 R");
    const HtmlRun run(pdf, "faces.html");
    ASSERT_TRUE(run.result.written) << run.result.message;
    for (const char* text : {"Subset bold", "Short weight", "Forced bold"}) {
        SCOPED_TRACE(text);
        const std::string rule = RuleOfBlock(run.text, text);
        EXPECT_NE(rule.find("font-weight:bold"), std::string::npos) << rule;
    }
    const std::string italic = RuleOfBlock(run.text, "Subset italic");
    EXPECT_NE(italic.find("font-family:Times,serif"), std::string::npos) << italic;
    EXPECT_NE(italic.find("font-weight:normal;font-style:italic"), std::string::npos) << italic;
}

// "R G B" of the pixel of an image file at a share of its width and height, as Pillow reads it.
std::string PixelAt(const std::filesystem::path& image, double x, double y) {
    const auto run = Testing::RunProgram(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
         "p = im.getpixel((int(im.width * float(sys.argv[2])), int(im.height * "
         "float(sys.argv[3]))))\n"
         "print('%d %d %d' % tuple(round(v / 32) * 32 for v in p))",
         image.string(), std::to_string(x), std::to_string(y)});
    return run.exitCode == 0 ? run.out : run.err;
}

// With "images to background" off a page's picture is a file of its own with an image tag at
// its place and size, and the page picture under the text no longer holds it; with the option
// on it is only pixels of the page picture.
TEST(CHtmlWriterTest, PicturesApartWhenImagesAreNotBackground) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>");
    pdf.AddStream("", "q 100 0 0 80 150 60 cm /Im1 Do Q BT /F1 12 Tf 20 20 Td (Caption) Tj ET");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8",
                  std::string("\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00", 12));
    pdf.SetTrailer("/Root 1 0 R");
    S_HtmlWriterRequest request;
    request.pathReader = nullptr;
    // The picture's centre on the page, as shares of the page's width and height.
    constexpr double kX = 200.0 / 300.0;
    constexpr double kY = 1.0 - 100.0 / 200.0;
    {
        const HtmlRun background(pdf, "background.html", request);
        ASSERT_TRUE(background.result.written) << background.result.message;
        const auto summary = Testing::ReadHtmlSummary(background.html);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->images, (std::vector<std::string>{"background_files/image001.jpg"}));
        EXPECT_EQ(PixelAt(background.dir / "background_files/image001.jpg", kX, kY), "256 0 0\n");
    }
    const HtmlRun apart(pdf, "apart.html", request, false);
    ASSERT_TRUE(apart.result.written) << apart.result.message;
    EXPECT_TRUE(apart.result.warnings.empty()) << apart.result.warnings.front();
    EXPECT_EQ(apart.result.picturesWritten, 2);
    const auto summary = Testing::ReadHtmlSummary(apart.html);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->images,
              (std::vector<std::string>{"apart_files/image001.jpg", "apart_files/image002.jpg"}));
    EXPECT_NE(apart.text.find("<div style=\"position:absolute;left:150.00px;top:60.00px\">\r\n"
                              "<img src=\"apart_files/image002.jpg\" width=\"100.00\" "
                              "height=\"80.00\""),
              std::string::npos)
        << apart.text;
    EXPECT_EQ(PixelAt(apart.dir / "apart_files/image001.jpg", kX, kY), "256 256 256\n");
    EXPECT_EQ(PixelAt(apart.dir / "apart_files/image002.jpg", 0.5, 0.5), "256 0 0\n");
    EXPECT_NE(apart.text.find(">Caption</div>"), std::string::npos);
}

TEST(CHtmlWriterTest, HostileTextCannotInjectMarkupOrScript) {
    HtmlRun run(HostileDocument(), "hostile.html");
    ASSERT_TRUE(run.result.written) << run.result.message;
    const auto summary = Testing::ReadHtmlSummary(run.html);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->scripts.empty());
    EXPECT_TRUE(summary->handlers.empty());
    EXPECT_EQ(summary->images.size(), 1U); // the page picture only
    for (const std::string& href : summary->hrefs) {
        EXPECT_TRUE(href.starts_with("http://") || href.starts_with("https://") ||
                    href.starts_with("mailto:"))
            << href;
        EXPECT_EQ(href.find_first_of("\"'<> "), std::string::npos) << href;
    }
    // Only the writer's own elements: the text stayed text.
    for (const std::string& tag : summary->tags) {
        EXPECT_TRUE(tag == "html" || tag == "head" || tag == "meta" || tag == "title" ||
                    tag == "style" || tag == "body" || tag == "div" || tag == "img" ||
                    tag == "span" || tag == "a")
            << tag;
    }
    const std::vector<std::string>& words = summary->words;
    for (const char* word : {"</div><script>alert(1)</script>", "\"><img", "onerror=alert(2)>",
                             "x'", "onmouseover='alert(3)", "javascript:alert(5)", "&amp;"}) {
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    }
    // The style sheet holds no markup and nothing of the hostile font name.
    const std::size_t styleEnd = run.text.find("</style>");
    ASSERT_NE(styleEnd, std::string::npos);
    EXPECT_EQ(run.text.substr(0, styleEnd).find('<', run.text.find("<style") + 1),
              std::string::npos);
    // (The table names an unknown font by its installed substitute; the cleaning of names that
    // do reach it is HtmlFontClassesTest's.)
    EXPECT_EQ(run.text.substr(0, styleEnd).find("script"), std::string::npos)
        << run.text.substr(0, styleEnd);
}

} // namespace
} // namespace Vantrel::QST
