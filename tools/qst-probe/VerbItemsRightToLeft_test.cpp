#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Right-to-left text of a PDF page: LibreOffice prints paragraphs of Hebrew and Arabic (shaped,
// in DejaVu Sans) with digits, brackets and Latin words inside them; the items, and the plain
// text export, read them in logical order, word for word as pdftotext reads the page. A second
// document holds right-to-left lines of pieces apart at tab stops: the plain text export reads
// each line's pieces from its right end.
namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

// Right-to-left paragraphs, right aligned, so that every line is one right-to-left line of one
// block for every reader.
constexpr const char* kParagraphs[] = {
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D "
    "(\xD7\x9E\xD7\x91\xD7\x97\xD7\x9F) 2026", // שלום עולם (מבחן) 2026
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9"
    "\x85 \xD8\xA7\xD9\x84\xD8\xAC\xD9\x85\xD9\x8A\xD9\x84", // مرحبا بالعالم الجميل
    "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 Quillstone \xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF", // كتاب
                                                                                    // Quillstone
                                                                                    // جديد
    "\xD7\x94\xD7\xA1\xD7\xA4\xD7\xA8 New Edition \xD7\x97\xD7\x93\xD7\xA9", // הספר New Edition חדש
};

// Hebrew "שלום עולם", "מבחן ראשון" and "טקסט".
constexpr const char* kGreeting = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
                                  "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
constexpr const char* kFirstTest = "\xD7\x9E\xD7\x91\xD7\x97\xD7\x9F "
                                   "\xD7\xA8\xD7\x90\xD7\xA9\xD7\x95\xD7\x9F";
constexpr const char* kText = "\xD7\x98\xD7\xA7\xD7\xA1\xD7\x98";

// A flat text document of right-to-left paragraphs in DejaVu Sans 14pt; `paragraphProperties`
// ends the paragraph style's properties (alignment, tab stops).
std::string FlatDocument(const std::string& body, const std::string& paragraphProperties) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/>
</office:font-face-decls>
<office:automatic-styles><style:style style:name="R" style:family="paragraph">
<style:paragraph-properties style:writing-mode="rl-tb" )" +
           paragraphProperties + R"(
<style:text-properties style:font-name="DejaVu Sans" style:font-name-complex="DejaVu Sans"
 fo:font-size="14pt" style:font-size-complex="14pt"/></style:style></office:automatic-styles>
<office:body><office:text>
)" + body + "</office:text></office:body></office:document>\n";
}

std::string Paragraph(const std::string& text) {
    return "<text:p text:style-name=\"R\">" + text + "</text:p>\n";
}

std::string MixedDocument() {
    std::string body;
    for (const char* paragraph : kParagraphs) {
        body += Paragraph(paragraph);
    }
    return FlatDocument(body, "fo:text-align=\"end\"/>");
}

// Two lines: two pieces at the first tab stop, three at both.
std::string TabbedDocument() {
    const std::string tab = "<text:tab/>";
    return FlatDocument(Paragraph(kGreeting + tab + kFirstTest) +
                            Paragraph(kText + tab + kGreeting + tab + kFirstTest),
                        "fo:text-align=\"start\"><style:tab-stops>"
                        "<style:tab-stop style:position=\"6cm\"/>"
                        "<style:tab-stop style:position=\"12cm\"/>"
                        "</style:tab-stops></style:paragraph-properties>");
}

std::string ItemText(const fs::path& pdf) {
    std::string text;
    for (const auto& page : AllPageItems(pdf)) {
        for (const ItemRow& row : page) {
            text += row.text + "\n";
        }
    }
    return text;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both documents printed by one LibreOffice run for the whole program.
class VerbItemsRightToLeftTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!PeerAvailable("pdftotext") || !LibreOfficeAvailable()) {
            return;
        }
        dir = std::make_unique<TempDir>();
        std::ofstream(*dir / "mixed.fodt", std::ios::binary) << MixedDocument();
        std::ofstream(*dir / "tabbed.fodt", std::ios::binary) << TabbedDocument();
        const auto office = ConvertWithLibreOffice({*dir / "mixed.fodt", *dir / "tabbed.fodt"},
                                                   "pdf", dir->Path(), std::chrono::seconds(300));
        log = office.log;
    }
    static void TearDownTestSuite() { dir.reset(); }
    void SetUp() override {
        if (dir == nullptr) {
            GTEST_SKIP() << "pdftotext or LibreOffice missing";
        }
    }
    // Where LibreOffice printed the document (checked by the test).
    static fs::path Printed(const char* name) { return *dir / (std::string(name) + ".pdf"); }

    static std::unique_ptr<TempDir> dir;
    static std::string log;
};

std::unique_ptr<TempDir> VerbItemsRightToLeftTest::dir;
std::string VerbItemsRightToLeftTest::log;

TEST_F(VerbItemsRightToLeftTest, HebrewAndArabicReadInLogicalOrder) {
    const fs::path pdf = Printed("mixed");
    ASSERT_TRUE(fs::exists(pdf)) << log;
    const auto peer = RunPeer({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
    ASSERT_TRUE(peer);
    const std::vector<std::string> expected =
        WordsWithoutDirectionMarks(std::string(peer->begin(), peer->end()));
    ASSERT_EQ(expected.size(), 14U);
    EXPECT_EQ(WordsWithoutDirectionMarks(ItemText(pdf)), expected);
    const fs::path txt = *dir / "mixed.txt";
    ASSERT_EQ(RunProbe({"text", pdf.string(), txt.string()}).exitCode, 0);
    EXPECT_EQ(WordsWithoutDirectionMarks(ReadAll(txt)), expected);
}

// pdftotext reads such a page column by column; the text export reads it line by line, each
// line's pieces in the order they are read, from the right.
TEST_F(VerbItemsRightToLeftTest, PiecesAtTabStopsReadFromTheRight) {
    const fs::path pdf = Printed("tabbed");
    ASSERT_TRUE(fs::exists(pdf)) << log;
    const fs::path txt = *dir / "tabbed.txt";
    ASSERT_EQ(RunProbe({"text", pdf.string(), txt.string()}).exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(txt));
    for (std::string line; std::getline(in, line);) {
        if (!WordsWithoutDirectionMarks(line).empty()) {
            lines.push_back(line);
        }
    }
    const std::vector<std::vector<std::string>> expected = {
        WordsWithoutDirectionMarks(std::string(kGreeting) + " " + kFirstTest),
        WordsWithoutDirectionMarks(std::string(kText) + " " + kGreeting + " " + kFirstTest),
    };
    ASSERT_EQ(lines.size(), expected.size()) << ReadAll(txt);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(WordsWithoutDirectionMarks(lines[k]), expected[k]) << lines[k];
    }
}

} // namespace
} // namespace Vantrel::Testing
