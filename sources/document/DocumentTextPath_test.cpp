// A page's words as C_Document reads them (a drawing for its text alone) against the words of
// the page drawn for conversion, on a fixture that draws what decides which text shows and on
// the shared corpus.
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "sources/document/C_Document.h"
#include "sources/document/DocumentWords.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Testing::PdfBuilder;

// The words of the page drawn as a conversion draws it, in a document of their own.
std::vector<S_DocumentWord> ConversionWords(const std::filesystem::path& file, std::int32_t page) {
    const auto full = C_Document::Open(file, {.lazyPageTree = false});
    try {
        const S_FixedPosSize_PageContent* content = full->Source().DrawPageForConversion(page);
        return content != nullptr ? WordsOfPage(*content) : std::vector<S_DocumentWord>{};
    } catch (const std::runtime_error&) {
        return {}; // a page that cannot be read gives no words
    }
}

void ExpectSameWords(const std::vector<S_DocumentWord>& textOnly,
                     const std::vector<S_DocumentWord>& converted) {
    ASSERT_EQ(textOnly.size(), converted.size());
    for (std::size_t i = 0; i < textOnly.size(); ++i) {
        SCOPED_TRACE("word " + std::to_string(i) + " " + converted[i].text);
        EXPECT_EQ(textOnly[i].text, converted[i].text);
        EXPECT_EQ(textOnly[i].box.left, converted[i].box.left);
        EXPECT_EQ(textOnly[i].box.top, converted[i].box.top);
        EXPECT_EQ(textOnly[i].box.right, converted[i].box.right);
        EXPECT_EQ(textOnly[i].box.bottom, converted[i].box.bottom);
        EXPECT_EQ(textOnly[i].angle, converted[i].angle);
    }
}

// What the conversion drawing captured on the page record.
struct S_Capture {
    std::int32_t hRules = 0;
    std::int32_t vRules = 0;
    std::int32_t shortHRules = 0;
    std::int32_t shortVRules = 0;
    std::size_t drawnAreas = 0;
    std::int32_t vectorPoints = 0;
    std::size_t opaqueRegions = 0;
    friend bool operator==(const S_Capture&, const S_Capture&) = default;
};

S_Capture CaptureOf(C_Document& document, std::int32_t page) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* record =
        document.Source().Document().GetPage(page, 0);
    if (record == nullptr) {
        return {};
    }
    return {record->hRuleCount,          record->vRuleCount,        record->shortHRuleCount,
            record->shortVRuleCount,     record->drawnAreas.size(), record->vectorPointCount,
            record->opaqueRegions.size()};
}

// One page that draws, besides plain lines, what decides which text is shown and how it is cut
// into items: a vertical rule between two runs of a line, an opaque fill over a word, a picture
// over a word, a clip that leaves a run out, text in a form, turned text, underlines (horizontal
// rules) and an axial shading.
PdfBuilder DecidingPagePdf() {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> /XObject << /Im0 6 0 R /Fm0 7 0 R >> "
                  "/Shading << /Sh0 8 0 R >> >> >>");
    const std::string content =
        "BT /F1 12 Tf 72 720 Td (Plain words on the first line) Tj ET\n"
        "BT /F1 12 Tf 72 700 Td (Left cell) Tj ET BT /F1 12 Tf 140 700 Td (right cell) Tj ET\n"
        "0.5 w 135 690 m 135 715 l S\n"
        "BT /F1 12 Tf 72 670 Td (Covered by white) Tj ET 1 1 1 rg 120 665 60 16 re f 0 g\n"
        "BT /F1 12 Tf 72 640 Td (Under a picture here) Tj ET\n"
        "q 60 0 0 20 150 636 cm /Im0 Do Q\n"
        "q 400 600 50 20 re W n BT /F1 12 Tf 72 605 Td (Clipped away text) Tj ET Q\n"
        "q 1 0 0 1 72 560 cm /Fm0 Do Q\n"
        "BT /F1 12 Tf 0 1 -1 0 500 400 Tm (Turned upwards) Tj ET\n"
        "BT /F1 12 Tf 72 520 Td (Underlined words) Tj ET 72 518 m 170 518 l S\n"
        "q 72 480 200 20 re W n /Sh0 sh Q\n"
        "BT /F1 12 Tf 72 485 Td (Over a shading) Tj ET\n"
        "0 0 0 rg 300 300 0.6 80 re f\n"
        "BT /F1 10 Tf 250 340 Td (Beside a) Tj ET BT /F1 10 Tf 305 340 Td (filled rule) Tj ET\n";
    pdf.AddStream("", content);
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8",
                  std::string("\x20\x80\x80\x20", 4));
    pdf.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 300 30] /Resources << /Font << "
                  "/F1 5 0 R >> >>",
                  "BT /F1 12 Tf 0 5 Td (Text inside a form) Tj ET");
    pdf.AddObject("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [72 0 272 0] /Function << "
                  "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

} // namespace

TEST(DocumentTextPathTest, WordsAreTheConversionsAndLeaveItsCaptureWhole) {
    const Testing::TempDir dir;
    const std::filesystem::path file = dir / "deciding.pdf";
    DecidingPagePdf().WriteTo(file);

    const auto document = C_Document::Open(file);
    const std::vector<S_DocumentWord> words = document->Words(1);
    ExpectSameWords(words, ConversionWords(file, 1));
    const auto has = [&](const std::string& text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const S_DocumentWord& w) { return w.text == text; });
    };
    EXPECT_TRUE(has("Plain") && has("Text") && has("Turned") && has("shading"));
    EXPECT_FALSE(has("Clipped")) << "the clip leaves the run out";

    // A conversion drawing after the words captures the page as a fresh document's does.
    ASSERT_NE(document->Source().DrawPageForConversion(1), nullptr);
    const auto fresh = C_Document::Open(file);
    ASSERT_NE(fresh->Source().DrawPageForConversion(1), nullptr);
    const S_Capture after = CaptureOf(*document, 1);
    EXPECT_EQ(after, CaptureOf(*fresh, 1));
    EXPECT_GT(after.hRules + after.shortHRules, 0);
    EXPECT_GT(after.vRules + after.shortVRules, 0);
    // And the words of a page drawn for conversion already are that drawing's.
    document->ReleasePage(1);
    ASSERT_NE(document->Source().DrawPageForConversion(1), nullptr);
    ExpectSameWords(document->Words(1), words);
}

// Every readable corpus PDF: its first pages and its last.
TEST(DocumentTextPathTest, CorpusWordsAreTheConversions) {
    std::size_t compared = 0;
    for (const Testing::CorpusDocument& entry : Testing::CorpusDocuments()) {
        if (entry.path.extension() != ".pdf" || entry.outcome != Testing::CorpusOutcome::Opens ||
            !entry.userPassword.empty()) {
            continue;
        }
        SCOPED_TRACE(entry.relative);
        try {
            const auto document = C_Document::Open(entry.path);
            const std::int32_t count = document->PageCount();
            std::vector<std::int32_t> pages;
            for (std::int32_t page = 1; page <= std::min(count, 4); ++page) {
                pages.push_back(page);
            }
            if (count > 4) {
                pages.push_back(count);
            }
            for (const std::int32_t page : pages) {
                SCOPED_TRACE("page " + std::to_string(page));
                std::vector<S_DocumentWord> words;
                try {
                    words = document->Words(page);
                } catch (const std::runtime_error&) {
                    // A page that cannot be read gives none either way.
                }
                ExpectSameWords(words, ConversionWords(entry.path, page));
                ++compared;
            }
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << "cannot be read: " << error.what();
        }
    }
    if (compared == 0) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
}

} // namespace Vantrel::QST
