// Pages heavy or hostile in one way each, drawn for conversion as a whole: each is drawn in a
// few seconds with bounded memory and keeps its text.
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace Vantrel::QST {
namespace {

// The text of the page's items, in drawing order.
std::u16string PageText(const std::string& content, const std::string& fontEntries = "") {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
                  "/F1 5 0 R >> >> /Contents 4 0 R >>");
    pdf.AddStream("", content);
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding "
                  "/WinAnsiEncoding " +
                  fontEntries + " >>");
    if (!fontEntries.empty()) {
        pdf.AddStream("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                          "1 begincodespacerange <00> <FF> endcodespacerange "
                          "2 beginbfchar <41> <FFFF> <42> <D800> endbfchar "
                          "endcmap CMapName currentdict /CMap defineresource pop end end");
    }
    Testing::TempDir dir;
    pdf.WriteTo(dir / "page.pdf");
    C_PDF_ConversionSource source(dir / "page.pdf");
    const S_FixedPosSize_PageContent* page = source.DrawPageForConversion(1);
    std::u16string text;
    for (const S_FixedPosSize_TextItem* item = page != nullptr ? page->items : nullptr;
         item != nullptr; item = item->next) {
        text += item->Text();
    }
    return text;
}

constexpr const char* kText = "BT /F1 12 Tf 290 390 Td (kept) Tj ET";

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A clip path of 50,000 points over 2,000 filled paths: the clip is worked out once, not once
// a path (which took minutes).
TEST(HeavyPagesTest, AClipOfManyPointsOverManyPaths) {
    std::string content;
    constexpr int kPoints = 50000;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        const double r = 250 + 40 * std::sin(37 * a);
        content += Number(306 + r * std::cos(a)) + " " + Number(396 + r * std::sin(a)) +
                   (i == 0 ? " m\n" : " l\n");
    }
    content += "h W n\n";
    for (int j = 0; j < 2000; ++j) {
        const int x = 60 + (j * 7) % 480, y = 100 + (j * 13) % 600;
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 20) +
                   " " + std::to_string(y) + " l " + std::to_string(x + 10) + " " +
                   std::to_string(y + 15) + " l h f\n";
    }
    EXPECT_EQ(PageText(content + kText), u"kept");
}

// A page of 70,000 small fills (more operators than a page keeps, so it is read in batches,
// its saved state and text running across them) and one of 100,000 "q": both drawn, with
// their text.
TEST(HeavyPagesTest, ManyFillsAndDeepSaves) {
    std::string fills = "q 0 0 1 rg ";
    for (int i = 0; i < 70000; ++i) {
        fills +=
            Number(20 + (i % 450) * 1.2) + " " + Number(20 + (i / 450) * 1.5) + " 0.3 0.3 re f\n";
    }
    EXPECT_EQ(PageText(fills + kText + " Q"), u"kept");
    std::string saves;
    for (int i = 0; i < 100000; ++i) {
        saves += "q ";
    }
    EXPECT_EQ(PageText(saves + kText), u"kept");
}

// A glyph its font maps to U+FFFF, no character, is U+FFFD, as other readers give it; a map to
// half a surrogate pair is refused and the glyph's name gives its text.
TEST(HeavyPagesTest, AGlyphMappedToNoCharacterIsTheReplacementCharacter) {
    EXPECT_EQ(PageText("BT /F1 12 Tf 72 72 Td (xAyBz) Tj ET", "/ToUnicode 6 0 R"), u"x\uFFFDyBz");
}

} // namespace
} // namespace Vantrel::QST
