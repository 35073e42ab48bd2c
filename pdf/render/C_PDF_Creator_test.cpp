#include "pdf/render/C_PDF_Creator.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "tests/fixtures/PdfBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;

// `pages` pages; page i draws "i w", page 2's contents object is missing.
std::vector<std::uint8_t> Document(int pages) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    }
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        const int contents = i == 1 ? 999 : 4 + 2 * i;
        pdf.AddObject("<< /Type /Page /Contents " + std::to_string(contents) + " 0 R >>");
        pdf.AddStream("", std::to_string(i + 1) + " w");
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf.Build();
}

// One page whose content is `content`.
std::vector<std::uint8_t> OnePage(const std::string& content) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Contents 4 0 R >>");
    pdf.AddStream("", content);
    pdf.SetTrailer("/Root 1 0 R");
    return pdf.Build();
}

TEST(CPDFCreatorTest, ParsesEachPageOnce) {
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    document.OpenMemory(Document(3), u"", true);
    C_PDF_Creator creator(document);
    S_PDF_PageEx* third = creator.GetPdfPage(3);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->operators.size(), 1U);
    EXPECT_EQ(third->operators[0].numbers[0], 3.0);
    EXPECT_EQ(creator.GetPdfPage(3), third);
    EXPECT_EQ(third->pageContent->page, document.GetPage(3, 0));

    S_PDF_PageEx* second = creator.GetPdfPage(2);
    ASSERT_NE(second, nullptr) << "a page whose contents are missing is an empty page";
    EXPECT_TRUE(second->operators.empty());
    EXPECT_EQ(creator.GetPdfPage(4), nullptr);
    EXPECT_EQ(creator.GetPdfPage(0), nullptr);
}

// The decoded bytes are dropped once a page is parsed; a page released and asked for again is
// decoded and parsed anew, not left empty.
TEST(CPDFCreatorTest, ReleasedPageParsesAgainWithItsOperators) {
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    document.OpenMemory(Document(3), u"", true);
    C_PDF_Creator creator(document);
    ASSERT_NE(creator.GetPdfPage(3), nullptr);
    EXPECT_TRUE(document.GetPage(3, 0)->Contents().empty());
    creator.ReleasePage(3);
    const S_PDF_PageEx* again = creator.GetPdfPage(3);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->operators.size(), 1U);
    EXPECT_EQ(again->operators[0].numbers[0], 3.0);
}

// A page of more operators than a page keeps holds none: each run reads its content again and
// visits them all in order; a visitor that stops ends the run. A shorter page keeps its list.
TEST(CPDFCreatorTest, ALongPageIsReadAgainForEachRun) {
    constexpr std::size_t kLong = C_PDF_Creator::kKeptOperators + 5;
    for (const std::size_t count : {kLong, C_PDF_Creator::kKeptOperators}) {
        std::string content;
        for (std::size_t i = 0; i < count; ++i) {
            content += std::to_string(i % 1000) + " w\n";
        }
        C_PDF_Document document(C_PDF_Global_Resources::Factory());
        document.OpenMemory(OnePage(content), u"", true);
        C_PDF_Creator creator(document);
        const S_PDF_PageEx* page = creator.GetPdfPage(1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->streamed, count == kLong);
        EXPECT_EQ(page->operators.size(), count == kLong ? 0 : count);
        for (int run = 0; run < 2; ++run) {
            std::size_t seen = 0;
            EXPECT_TRUE(creator.ForEachOperator(*page, [&](const S_PDF_Operator& op) {
                EXPECT_EQ(op.numbers[0], static_cast<double>(seen % 1000)) << seen;
                ++seen;
                return true;
            }));
            EXPECT_EQ(seen, count);
        }
        std::size_t seen = 0;
        EXPECT_FALSE(
            creator.ForEachOperator(*page, [&](const S_PDF_Operator&) { return ++seen < 20000; }));
        EXPECT_EQ(seen, 20000U);
    }
}

// A page whose content takes more than kStreamedBytes in the file is streamed without being
// parsed first, however few its operators.
TEST(CPDFCreatorTest, ALargeContentStreamIsStreamed) {
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    document.OpenMemory(OnePage(std::string(C_PDF_Creator::kStreamedBytes, ' ') + "5 w 6 w"), u"",
                        true);
    C_PDF_Creator creator(document);
    const S_PDF_PageEx* page = creator.GetPdfPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->streamed);
    std::vector<double> widths;
    EXPECT_TRUE(creator.ForEachOperator(*page, [&](const S_PDF_Operator& op) {
        widths.push_back(op.numbers[0]);
        return true;
    }));
    EXPECT_EQ(widths, (std::vector<double>{5, 6}));
}

TEST(CPDFCreatorTest, RebuiltTreeRebindsParsedPages) {
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    document.OpenMemory(Document(3), u"", false);
    C_PDF_Creator creator(document);
    ASSERT_NE(creator.GetPdfPage(1), nullptr);
    EXPECT_EQ(creator.GetPdfPage(2), nullptr) << "not built in a lazy tree";
    document.ReloadPageTreeForView(nullptr);
    S_PDF_PageEx* first = creator.GetPdfPage(1);
    EXPECT_EQ(first->pageContent->page, document.GetPage(1, 0));
    EXPECT_NE(creator.GetPdfPage(2), nullptr);
}

// Pages with text (kind 1, or 3 with graphics) among the first ten decide; the pages past the
// tenth are never asked for, and a page never drawn (kind 0) holds no text.
TEST(CPDFCreatorTest, SamplePageKindsMarksDocumentsOfFewTextPages) {
    struct Case {
        const char* name;
        int pages;
        std::vector<std::uint8_t> kinds; // of pages 1, 2, ...; 2 (pictures alone) past the list
        std::uint8_t imageDocument;
    };
    const Case cases[] = {
        {"ThreeTextPagesOfTen", 12, {1, 2, 1, 2, 1}, 0},    {"TwoTextPagesOfTen", 12, {1, 2, 1}, 1},
        {"TextWithGraphicsIsText", 12, {3, 2, 3, 2, 3}, 0}, {"OneTextPageOfThree", 3, {2, 1, 2}, 0},
        {"UndrawnPagesHoldNoText", 3, {0, 0, 0}, 1},        {"NoPageWithText", 1, {2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_PDF_Document document(C_PDF_Global_Resources::Factory());
        document.OpenMemory(Document(c.pages), u"", true);
        C_PDF_Creator creator(document);
        std::vector<std::int32_t> asked;
        creator.SamplePageKinds([&](std::int32_t number) {
            asked.push_back(number);
            const auto index = static_cast<std::size_t>(number - 1);
            return index < c.kinds.size() ? c.kinds[index] : std::uint8_t{2};
        });
        EXPECT_EQ(document.imageDocument, c.imageDocument);
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(std::min(c.pages, 10)));
        EXPECT_EQ(asked.front(), 1);
        EXPECT_EQ(asked.back(), std::min(c.pages, 10));
    }
}

} // namespace
} // namespace Vantrel::QST
