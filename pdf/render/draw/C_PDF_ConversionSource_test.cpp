#include "pdf/render/draw/C_PDF_ConversionSource.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/render/C_PDF_Creator.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;

// One page per letter: 'T' a line of text, 'R' text under a rule (text with graphics), 'I' a
// picture alone (a scanned page), 'B' blank.
std::filesystem::path WritePages(const std::filesystem::path& file, std::string_view kinds) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("");
    const int font = pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int image =
        pdf.AddStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                      "/BitsPerComponent 8",
                      std::string("\x00\xff\xff\x00", 4));
    const std::string resources = "/Resources << /Font << /F1 " + std::to_string(font) +
                                  " 0 R >> /XObject << /Im1 " + std::to_string(image) +
                                  " 0 R >> >>";
    std::string kids;
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        const std::string text =
            "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(n + 1) + " holds words) Tj ET";
        std::string content;
        switch (kinds[n]) {
        case 'T':
            content = text;
            break;
        case 'R':
            content = "72 690 m 300 690 l S " + text;
            break;
        case 'I':
            content = "q 612 0 0 792 0 0 cm /Im1 Do Q";
            break;
        default:
            break;
        }
        const int contents = pdf.AddStream("", content);
        kids += std::to_string(pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 "
                                             "792] " +
                                             resources + " /Contents " + std::to_string(contents) +
                                             " 0 R >>")) +
                " 0 R ";
    }
    pdf.SetObject(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kinds.size()) +
                         " >>");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
    return file;
}

// The document's kind follows its first pages as they are drawn, only a page of pictures alone
// asks for it (blank pages do not), and drawing in page order gives every page its own kind.
TEST(CPDFConversionSourceTest, AScannedDocumentIsAnImageDocumentAndATextOneIsNot) {
    struct Case {
        const char* name;
        std::string_view pages;
        std::uint8_t imageDocument;
    };
    constexpr Case kCases[] = {
        {"Scans", "IIII", 1},
        {"ScansBeforeText", "IIIIT", 1},
        {"TextWithAScanPage", "TIT", 0},
        {"RuledTextWithAScanAndABlankPage", "RRRIRRBRR", 0},
        {"TextOnly", "TTT", 0},
        {"BlankPagesAreNoScans", "BBB", 0},
        {"BlankPagesBeforeAScan", "BBI", 1},
        {"ScansPastTheTenthPageDoNotCount", "TTTBBBBBBBIIII", 0},
    };
    const Testing::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        C_PDF_ConversionSource source(WritePages(dir / "pages.pdf", c.pages));
        for (std::size_t n = 0; n < c.pages.size(); ++n) {
            S_FixedPosSize_PageContent* content =
                source.DrawPageForConversion(static_cast<std::int32_t>(n + 1));
            ASSERT_NE(content, nullptr) << n + 1;
            const char kind = c.pages[n];
            const std::uint8_t expected = kind == 'T' ? 1 : kind == 'R' ? 3 : 2;
            EXPECT_EQ(content->pageKind, expected) << n + 1;
            source.ReleasePage(static_cast<std::int32_t>(n + 1));
        }
        EXPECT_EQ(source.Document().imageDocument, c.imageDocument);
    }
}

// A scan page first: the sample draws the pages after it at once, and each is then handed out
// as drawn, with its items; one released before it was asked for is drawn again.
TEST(CPDFConversionSourceTest, PagesDrawnForTheSampleAreHandedOutAsDrawn) {
    const Testing::TempDir dir;
    C_PDF_ConversionSource source(WritePages(dir / "pages.pdf", "ITTT"));
    ASSERT_NE(source.DrawPageForConversion(1), nullptr);
    EXPECT_EQ(source.Document().imageDocument, 0) << "three text pages of four";
    S_FixedPosSize_PageContent* ahead = source.Creator().GetPdfPage(2)->pageContent.get();
    ASSERT_EQ(ahead->filled, 1);
    EXPECT_EQ(source.DrawPageForConversion(2), ahead);
    source.ReleasePage(3);
    for (const std::int32_t page : {3, 4}) {
        S_FixedPosSize_PageContent* content = source.DrawPageForConversion(page);
        ASSERT_NE(content, nullptr);
        ASSERT_NE(content->items, nullptr);
        std::u16string text;
        for (const S_FixedPosSize_TextItem* item = content->items; item != nullptr;
             item = item->next) {
            text += item->Text();
        }
        EXPECT_NE(text.find(u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + page))),
                  std::u16string::npos);
    }
}

std::u16string ItemText(const S_FixedPosSize_PageContent& content) {
    std::u16string text;
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr; item = item->next) {
        text += item->Text();
    }
    return text;
}

// A page released for good keeps nothing its drawing captured, and its next drawing captures
// the same rule and text again.
TEST(CPDFConversionSourceTest, PageReleasedWithItsRecordIsCapturedAnew) {
    const Testing::TempDir dir;
    C_PDF_ConversionSource source(WritePages(dir / "pages.pdf", "RT"));
    const S_FixedPosSize_PageContent* first = source.DrawPageForConversion(1);
    ASSERT_NE(first, nullptr);
    const std::u16string text = ItemText(*first);
    const C_PDF_PageTreeNode_or_Page* record = source.Document().GetPage(1, 0);
    ASSERT_NE(record, nullptr);
    const std::int32_t rules = record->hRuleCount;
    ASSERT_EQ(rules, 1) << "the stroked line under the text";
    ASSERT_FALSE(record->drawnAreas.empty());

    source.ReleasePageAndRecord(1);
    EXPECT_EQ(source.Creator().FindProcessedPage(1), nullptr);
    EXPECT_EQ(record->captured, 0);
    EXPECT_EQ(record->RuleTables(), nullptr);
    EXPECT_EQ(record->hRuleCount, 0);
    EXPECT_TRUE(record->drawnAreas.empty());

    const S_FixedPosSize_PageContent* again = source.DrawPageForConversion(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ItemText(*again), text);
    EXPECT_EQ(record->hRuleCount, rules);
    EXPECT_EQ(record->captured, 1);
}

} // namespace
} // namespace Vantrel::QST
