// Operands, matrices, sizes and resource numbers far outside any page's range, drawn as a whole:
// on pixels by RenderPdfPage and for conversion on a capture-only context. Each page draws (or
// is refused with an error where its size cannot be drawn); the sanitizer build is what proves
// that no conversion of a double into an integer left its range on the way.
#include "convert/model/IProgressSink.h"
#include "pdf/render/draw/C_SelectedPageExtraction.h"
#include "pdf/render/draw/ISelectedRegions.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::DrawTestDocument;

// Content and dictionaries with numbers written as "1e300": every such token becomes the plain
// digits it stands for ("1" and 300 zeros), since a PDF number has no exponent.
std::string Digits(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t e = text.find('e', i);
        const bool exponent = e != std::string_view::npos && e > i && e + 1 < text.size() &&
                              text[e - 1] >= '0' && text[e - 1] <= '9' && text[e + 1] >= '0' &&
                              text[e + 1] <= '9';
        if (!exponent) {
            out += text.substr(i, e == std::string_view::npos ? e : e + 1 - i);
            i = e == std::string_view::npos ? text.size() : e + 1;
            continue;
        }
        out += text.substr(i, e - i);
        std::size_t end = e + 1;
        int zeros = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            zeros = zeros * 10 + (text[end] - '0');
            ++end;
        }
        out += std::string(static_cast<std::size_t>(zeros), '0');
        i = end;
    }
    return out;
}

// Resources of every hostile page: Helvetica F1, and a Helvetica F2, an extended graphics state
// GS and a shading Sh whose numbers are all out of range, an ICCBased space CSI whose /N is,
// and a form Fm with a huge matrix and box.
constexpr const char* kResources =
    "/Resources << /Font << /F1 5 0 R /F2 10 0 R >> /ExtGState << /GS 6 0 R >> "
    "/Shading << /Sh 7 0 R >> /ColorSpace << /CSI [/ICCBased 8 0 R] >> "
    "/XObject << /Fm 9 0 R >> >>";

std::vector<std::string> HostileObjects() {
    return {
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        Digits("<< /Type /ExtGState /LW 1e300 /LC 1e20 /LJ -1e20 /ML 1e300 /D [[1e300 1e300] "
               "1e300] /CA 1e300 /ca -1e300 /Font [5 0 R 1e300] /FL 1e300 >>"),
        Digits("<< /ShadingType 4294967298 /ColorSpace /DeviceRGB /Coords [0 0 1e300 1e300] "
               "/Function << /FunctionType 2 /Domain [0 1e300] /C0 [0 0 0] /C1 [1 1 1] "
               "/N 1e300 >> /Extend [true true] >>"),
        Digits("<< /N 4294967299 /Alternate /DeviceRGB /Length 4 >>\nstream\nnone\nendstream"),
        Digits("<< /Type /XObject /Subtype /Form /BBox [-1e300 -1e300 1e300 1e300] "
               "/Matrix [1e300 0 0 1e300 1e300 1e300] /Length 21 >>\nstream\n0 0 1 rg 0 0 9 9 re "
               "f\nendstream"),
        Digits("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1e300 "
               "/LastChar 1e300 /Widths [1e300 -1e300] /FontDescriptor << /Flags 1e300 "
               "/FontBBox [-1e300 -1e300 1e300 1e300] /ItalicAngle 1e300 /Ascent 1e300 "
               "/Descent -1e300 /MissingWidth 1e300 >> >>"),
    };
}

// Each operator sequence runs after a font is chosen and before some text, a stroke and a fill
// are painted with the state it leaves.
constexpr const char* kHostileContent[] = {
    "", // the control: its text must reach the page's items
    "1e300 0 0 1e300 0 0 cm",
    "-1e300 0 0 -1e300 -1e300 -1e300 cm",
    "1e300 0 0 1e300 0 0 cm 1e300 0 0 1e300 0 0 cm",                // infinite
    "1e300 0 0 1e300 0 0 cm 1e300 0 0 1e300 0 0 cm 0 0 0 0 0 0 cm", // NaN
    "0 0 0 0 0 0 cm",
    "1e20 Tr",
    "-1e20 Tr",
    "1e300 Tz",
    "-1e300 Tz",
    "/F1 1e300 Tf",
    "/F1 -1e300 Tf",
    "/F2 12 Tf",
    "/F2 12 Tf BT 1e300 0 0 1e300 0 0 Tm (Tm) Tj ET",
    "1e300 Tc 1e300 Tw 1e300 Ts",
    "1e300 TL BT T* (T*) Tj ET",
    "BT 1e300 1e300 Td (Td) Tj -1e300 -1e300 TD (TD) Tj ET",
    "BT 1e300 0 0 1e300 1e300 1e300 Tm (Tm) Tj ET",
    "BT [(T) -1e300 (J) 1e300] TJ 1e300 1e300 (quote) \" ET",
    "1e300 w",
    "-1e300 w",
    "[1e300 1e300] 1e300 d",
    "[-1e300 1e300] -1e300 d",
    "1e20 J 1e20 j 1e300 M 1e300 i",
    "1e300 1e300 1e300 1e300 re f -1e300 -1e300 1e300 1e300 re S",
    "-1e300 -1e300 1e300 1e300 re W n",
    "1e300 1e300 m -1e300 -1e300 l 1e300 0 1e300 1e300 0 1e300 c -1e300 0 1e300 0 v h B",
    "1e300 g 1e300 1e300 1e300 rg -1e300 0 0 1e300 K",
    "/CSI cs 1e300 1e300 1e300 sc /CSI CS -1e300 SC",
    "/GS gs",
    "/Sh sh",
    "q /Fm Do Q q 1e300 0 0 1e300 0 0 cm /Fm Do Q",
    "BI /W 4294967297 /H 1e300 /BPC 8 /CS /G ID \x01 EI",
};

// The text stays clear of the square filled after it, which would hide it (an opaque region).
constexpr const char* kPaint = " BT 40 60 Td (Hi) Tj ET 0 0 m 50 50 l S 10 10 20 20 re f";

class AllPages final : public ISelectedRegions {
  public:
    [[nodiscard]] std::size_t RegionCount() const override { return 1; }
    [[nodiscard]] S_SelectedRegion RegionAt(std::size_t) const override { return {1, true}; }
};

// Draws page 1 for conversion on capture-only contexts.
void DrawForConversion(DrawTestDocument& doc) {
    NullProgressSink sink;
    C_SelectedPageExtraction extraction(*doc.draw, sink);
    extraction.SetContextFactory([](int width, int height) {
        return std::make_unique<DeviceContext>(
            Platform::Gfx::DeviceContext::CreateCaptureOnly(width, height));
    });
    const AllPages regions;
    extraction.Run(&regions, nullptr, 0, false);
}

TEST(DrawHostileNumbersTest, ContentOperandsDraw) {
    for (const char* content : kHostileContent) {
        SCOPED_TRACE(content);
        const std::string page = "/F1 12 Tf " + Digits(content) + kPaint;
        const auto builder = DrawTestDocument::OnePage(
            page, std::string("/MediaBox [0 0 100 100] ") + kResources, HostileObjects());
        DrawTestDocument pixels(builder);
        EXPECT_NE(RenderPdfPage(*pixels.draw, 1, 72), nullptr);
        DrawTestDocument conversion(builder);
        DrawForConversion(conversion);
        const auto* drawn = conversion.creator->FindProcessedPage(1);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->pageContent->filled, 1);
        if (*content == '\0') {
            EXPECT_GT(drawn->pageContent->ItemCount(), 0U);
        }
    }
}

// Page boxes past 32 bits are clamped by the page tree; a page that large cannot be drawn on
// pixels (an error says so) but is captured for conversion.
TEST(DrawHostileNumbersTest, PageSizesDrawOrAreRefused) {
    constexpr const char* kBoxes[] = {
        "/MediaBox [0 0 1e300 1e300]",
        "/MediaBox [-1e300 -1e300 1e300 1e300]",
        "/MediaBox [0 0 100 100] /CropBox [1e300 1e300 -1e300 -1e300]",
        "/MediaBox [0 0 4294967297 100] /Rotate 90",
        "/MediaBox [0 0 100 100] /Rotate 1e300",
        "/MediaBox [0 0 100 100] /Rotate -4294967206",
        "/MediaBox [0 0 -1e300 100] /UserUnit 1e300",
    };
    for (const char* box : kBoxes) {
        SCOPED_TRACE(box);
        const auto builder =
            DrawTestDocument::OnePage(Digits("1e300 0 0 1e300 0 0 cm") + kPaint,
                                      Digits(box) + " " + kResources, HostileObjects());
        DrawTestDocument pixels(builder);
        try {
            (void)RenderPdfPage(*pixels.draw, 1, 72);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "page too large at this resolution");
        }
        DrawTestDocument conversion(builder);
        DrawForConversion(conversion);
        const auto* drawn = conversion.creator->FindProcessedPage(1);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->pageContent->filled, 1);
    }
}

} // namespace
} // namespace Vantrel::QST
