#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// Right-to-left text of a PDF page: LibreOffice prints paragraphs of Hebrew and Arabic (shaped,
// in DejaVu Sans) with digits, brackets and Latin words inside them; the items, and the plain
// text export, read them in logical order, word for word as pdftotext reads the page.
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

std::string FlatDocument() {
    std::string body;
    for (const char* paragraph : kParagraphs) {
        body += std::string("<text:p text:style-name=\"R\">") + paragraph + "</text:p>\n";
    }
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
<style:paragraph-properties style:writing-mode="rl-tb" fo:text-align="end"/>
<style:text-properties style:font-name="DejaVu Sans" style:font-name-complex="DejaVu Sans"
 fo:font-size="14pt" style:font-size-complex="14pt"/></style:style></office:automatic-styles>
<office:body><office:text>
)" + body + "</office:text></office:body></office:document>\n";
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

TEST(VerbItemsRightToLeftTest, HebrewAndArabicReadInLogicalOrder) {
    if (!PeerAvailable("pdftotext") || !LibreOfficeAvailable()) {
        GTEST_SKIP() << "pdftotext or LibreOffice missing";
    }
    TempDir dir;
    const fs::path fodt = dir / "rtl.fodt";
    std::ofstream(fodt, std::ios::binary) << FlatDocument();
    const auto office =
        ConvertWithLibreOffice({fodt}, "pdf", dir.Path(), std::chrono::seconds(300));
    ASSERT_TRUE(office.finished) << office.log;
    const fs::path pdf = dir / "rtl.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << office.log;
    const auto peer = RunPeer({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
    ASSERT_TRUE(peer);
    const std::vector<std::string> expected =
        WordsWithoutDirectionMarks(std::string(peer->begin(), peer->end()));
    ASSERT_EQ(expected.size(), 14U);
    EXPECT_EQ(WordsWithoutDirectionMarks(ItemText(pdf)), expected);
    const fs::path txt = dir / "rtl.txt";
    ASSERT_EQ(RunProbe({"text", pdf.string(), txt.string()}).exitCode, 0);
    EXPECT_EQ(WordsWithoutDirectionMarks(ReadAll(txt)), expected);
}

} // namespace
} // namespace Vantrel::Testing
