#include "writers/document/C_LayoutDocumentWriter.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/RtfDocumentFrame.h"
#include "writers/document/testing/FakeFonts.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <locale>
#include <map>
#include <sstream>

namespace Vantrel::Testing {

namespace {

using Vantrel::Testing::ReadTextFile;
using Vantrel::Testing::Words;
using Vantrel::Testing::WordSimilarity;

using QST::S_LayoutWriterRequest;
using QST::S_LayoutWriterResult;

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A PostScript page list made into a PDF by Ghostscript, with its real base-14 faces.
void MakePdf(const std::filesystem::path& pdf, const std::string& postScript) {
    const std::filesystem::path ps = pdf.string() + ".ps";
    WriteFile(ps, postScript);
    const ProgramRun run =
        RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + pdf.string(), ps.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A heading, a paragraph with a bold and an italic run and a web address, and a closing line.
constexpr const char* kOneColumnPs = R"(%!PS
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Quarterly Harvest Report) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (The orchard gave more apples than any year before, and the pears) show
72 676 moveto (followed close behind; the growers sold most of them at the market) show
72 662 moveto (in town, where prices stayed high until the first frost of autumn.) show
/Times-Bold findfont 11 scalefont setfont 72 630 moveto (Bold words stand out here.) show
/Times-Italic findfont 11 scalefont setfont 72 610 moveto (Italic words lean over there.) show
/Times-Roman findfont 11 scalefont setfont 72 590 moveto (Read more at www.example.org/harvest today.) show
showpage
)";

constexpr const char* kOneColumnWords =
    "Quarterly Harvest Report The orchard gave more apples than any year before, and the pears "
    "followed close behind; the growers sold most of them at the market in town, where prices "
    "stayed high until the first frost of autumn. Bold words stand out here. Italic words lean "
    "over there. Read more at www.example.org/harvest today.";

S_LayoutWriterResult Convert(const std::filesystem::path& pdf,
                             const std::filesystem::path& rtf,
                             S_LayoutWriterRequest request = {}) {
    QST::C_PDF_ConversionSource source(pdf);
    request.outputPath = rtf;
    const QST::C_LayoutDocumentWriter writer(source, request);
    return writer.Result();
}

constexpr std::u16string_view kHostileFace = u"A&B {X}; \\Y";
// Every kind of character the RTF must carry: markup characters of RTF and XML, a NUL in the
// middle, controls, Latin-1's top, the euro, an emoji (a surrogate pair), Hebrew and CJK.
const std::u16string kHostileText = std::u16string(u"&<>\"'{}\\|; before") + char16_t{0} +
                                    u"after\tTAB\nLF \u20AC\u00FF \U0001F600 \u05E9\u05DC\u05D5"
                                    u"\u05DD \u6F22\u5B57 end";
constexpr std::u16string_view kHostileLink = u"http://example.com/a\"b";

// An RTF document of one paragraph in the hostile face, written by the run formatter and the
// frame, with a link over its last word.
std::string HostileDocument() {
    FakeFonts fonts;
    fonts.Add(1, std::u16string(kHostileFace), 12.0);
    QST::C_RtfOutput body;
    QST::C_RunFormatter runs(fonts, body);
    QST::S_FixedPosSize_TextItem item(72.0F, 100.0F, 400.0F, 88.0F, 0);
    for (const char16_t c : kHostileText) {
        item.AppendCharacter(c, 1, 0.0F);
    }
    item.empty = 0;
    item.linkCount = 1;
    item.links[0] = {static_cast<std::int32_t>(kHostileText.size()) - 2, 0,
                     std::u16string(kHostileLink)};
    body.Append("\\pard ");
    runs.WriteItemText(item, false);
    body.Append("\\par}\n");
    return QST::BuildRtfHeader(fonts, runs.UsedFontIds()) + std::string(body.Text());
}

// A decimal comma and a thousands group, as a German locale formats numbers.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

struct ScopedGlobalLocale {
    explicit ScopedGlobalLocale(const std::locale& locale) : saved(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(saved); }
    std::locale saved;
};

// Everything the writer makes is converted by one LibreOffice run; the tests read the ODTs.
class CLayoutDocumentWriterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        MakePdf(*dir / "one.pdf", kOneColumnPs);
        const ProgramRun columns =
            RunProgram({"python3", SourceDir() + "/tests/fixtures/make-layout-pdf.py", "columns2",
                        (*dir / "two.pdf").string()});
        ASSERT_EQ(columns.exitCode, 0) << columns.err;
        results["one"] = Convert(*dir / "one.pdf", *dir / "one.rtf");
        results["two"] = Convert(*dir / "two.pdf", *dir / "two.rtf");
        WriteFile(*dir / "hostile.rtf", HostileDocument());
        if (!LibreOfficeAvailable()) {
            return;
        }
        const LibreOfficeRun run =
            ConvertWithLibreOffice({*dir / "one.rtf", *dir / "two.rtf", *dir / "hostile.rtf"},
                                   "odt", dir->Path(), std::chrono::seconds(180));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    // The summary lines of a converted document (see odt-summary.py).
    static std::vector<std::string> Summary(const std::string& name) {
        const ProgramRun run =
            RunProgram({"python3", SourceDir() + "/tests/fixtures/odt-summary.py",
                        (*dir / (name + ".odt")).string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    static std::string ParagraphText(const std::vector<std::string>& summary) {
        std::string text;
        for (const std::string& line : summary) {
            if (line.starts_with("para\t")) {
                text += line.substr(5) + "\n";
            }
        }
        return text;
    }
    static bool HasLine(const std::vector<std::string>& summary, const std::string& line) {
        return std::find(summary.begin(), summary.end(), line) != summary.end();
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> CLayoutDocumentWriterTest::dir;
std::map<std::string, S_LayoutWriterResult> CLayoutDocumentWriterTest::results;

TEST_F(CLayoutDocumentWriterTest, LibreOfficeReadsTheWordsInOrder) {
    ASSERT_TRUE(LibreOfficeAvailable());
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {{"one", kOneColumnWords}, {"two", ReadTextFile(*dir / "two.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(results[c.name].Succeeded()) << results[c.name].message;
        const std::string text = ParagraphText(Summary(c.name));
        EXPECT_GE(WordSimilarity(Words(c.expected), Words(text)), 0.99) << text;
    }
}

TEST_F(CLayoutDocumentWriterTest, LibreOfficeKeepsBoldItalicSizesAndTheLink) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::vector<std::string> summary = Summary("one");
    EXPECT_TRUE(HasLine(summary, "run\t1\t0\t18\tQuarterly Harvest Report "))
        << ParagraphText(summary);
    EXPECT_TRUE(HasLine(summary, "run\t1\t0\t11\tBold words stand out here. "));
    EXPECT_TRUE(HasLine(summary, "run\t0\t1\t11\tItalic words lean over there. "));
    // DetectHyperlink completes a bare address with a closing slash.
    EXPECT_TRUE(HasLine(summary, "link\thttp://www.example.org/harvest/\twww.example.org/harvest"));
}

TEST_F(CLayoutDocumentWriterTest, EveryCharacterOfTheTextFaceAndLinkSurvives) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::vector<std::string> summary = Summary("hostile");
    const std::string text = ParagraphText(summary);
    for (const char* piece : {"&<>\"'{}\\|; before", "after", "TAB", "LF \u20AC\u00FF",
                              "\U0001F600", "\u05E9\u05DC\u05D5\u05DD", "\u6F22\u5B57 end"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    }
    // LibreOffice reads ";" inside a face name as its separator of alternative families and
    // stores the name as the list "'A&B {X}', \Y": the name arrived whole.
    EXPECT_TRUE(HasLine(summary, "font\tA&B {X}', \\Y"));
    EXPECT_TRUE(HasLine(summary, "link\thttp://example.com/a%22b\tend"));
}

TEST_F(CLayoutDocumentWriterTest, LargeDocumentModeAndLocaleChangeNoByte) {
    const std::string memory = ReadTextFile(*dir / "one.rtf");
    S_LayoutWriterRequest large;
    large.limits.largeDocumentPages = 1;
    ASSERT_TRUE(Convert(*dir / "one.pdf", *dir / "large.rtf", large).Succeeded());
    EXPECT_EQ(ReadTextFile(*dir / "large.rtf"), memory);
    {
        const ScopedGlobalLocale german(std::locale(std::locale::classic(), new CommaNumbers));
        ASSERT_TRUE(Convert(*dir / "one.pdf", *dir / "german.rtf").Succeeded());
    }
    EXPECT_EQ(ReadTextFile(*dir / "german.rtf"), memory);
}

// The text in memory moves to the temporary file after the first page, after a later one, or
// never: the document is the same byte for byte.
TEST_F(CLayoutDocumentWriterTest, BodyMovedToTheTemporaryFileMidDocumentNoByte) {
    const std::string pages(
        std::string_view(kOneColumnPs).substr(std::string_view("%!PS\n").size()));
    MakePdf(*dir / "three.pdf", "%!PS\n" + pages + pages + pages);
    ASSERT_TRUE(Convert(*dir / "three.pdf", *dir / "three.rtf").Succeeded());
    const std::string memory = ReadTextFile(*dir / "three.rtf");
    std::size_t sections = 0;
    for (std::size_t at = memory.find("\\sect\\sectd"); at != std::string::npos;
         at = memory.find("\\sect\\sectd", at + 1)) {
        ++sections;
    }
    // Three pages: a section break after each but the last.
    ASSERT_EQ(sections, 2U) << memory;
    for (const std::size_t bytes : {std::size_t{1}, memory.size() / 2}) {
        S_LayoutWriterRequest spill;
        spill.limits.bodyMemoryBytes = bytes;
        ASSERT_TRUE(Convert(*dir / "three.pdf", *dir / "spill.rtf", spill).Succeeded());
        EXPECT_EQ(ReadTextFile(*dir / "spill.rtf"), memory) << bytes;
    }
}

TEST_F(CLayoutDocumentWriterTest, AFailureLeavesNoOutputAndTheUsersFileWhole) {
    const S_LayoutWriterResult missing =
        Convert(*dir / "one.pdf", *dir / "no-such-folder" / "out.rtf");
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_NE(missing.message.find("Conversion error"), std::string::npos) << missing.message;
    EXPECT_FALSE(std::filesystem::exists(*dir / "no-such-folder"));

    const TempDir folder;
    WriteFile(folder / "mine.rtf", "the user's earlier file");
    S_LayoutWriterRequest slides;
    slides.powerPointMode = 1;
    const S_LayoutWriterResult refused = Convert(*dir / "one.pdf", folder / "mine.rtf", slides);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_NE(refused.message.find("PowerPoint mode 2"), std::string::npos) << refused.message;
    EXPECT_EQ(ReadTextFile(folder / "mine.rtf"), "the user's earlier file");

    ASSERT_TRUE(Convert(*dir / "one.pdf", folder / "mine.rtf").Succeeded());
    EXPECT_TRUE(ReadTextFile(folder / "mine.rtf").starts_with("{\\rtf1"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The presentation and publication runs: a slide that cannot be added ends the run with its
// message and writes nothing; text past the document's bound is left out with a warning, and
// the rest is written; a run of both kinds is refused.
TEST_F(CLayoutDocumentWriterTest, OfficeRunsKeepTheirBounds) {
    const TempDir folder;
    S_LayoutWriterRequest noSlide;
    noSlide.powerPointMode = 2;
    noSlide.limits.office.maxPages = 0;
    const S_LayoutWriterResult refused = Convert(*dir / "one.pdf", folder / "out.odp", noSlide);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ(refused.message, "Cannot add slide!");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.odp"));

    S_LayoutWriterRequest fewUnits;
    fewUnits.publisherMode = 2;
    fewUnits.limits.office.maxTextUnits = 40;
    const S_LayoutWriterResult cut = Convert(*dir / "one.pdf", folder / "out.odg", fewUnits);
    ASSERT_TRUE(cut.Succeeded()) << cut.message;
    ASSERT_FALSE(cut.warnings.empty());
    EXPECT_NE(cut.warnings.front().find("left out"), std::string::npos) << cut.warnings.front();
    EXPECT_TRUE(std::filesystem::exists(folder / "out.odg"));

    S_LayoutWriterRequest both;
    both.powerPointMode = 2;
    both.publisherMode = 3;
    EXPECT_FALSE(Convert(*dir / "one.pdf", folder / "both.odg", both).Succeeded());
}

} // namespace

} // namespace Vantrel::Testing
