/*
 * Draws a one-page document with the text AB and checks what the drawing leaves in its font:
 * cached glyphs and measured widths. One test draws on a capture-only context, the other on
 * pixels. Both look at the font only after the page is drawn, because the drawing fills in the
 * state they check.
 */
#include "pdf/render/draw/DrawGlyph.h"

#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "pdf/render/fonts/FontGlyphs.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

// Helvetica without Widths: the widths come from the installed face as glyphs are drawn.
DrawTestDocument HelveticaPage() {
    return DrawTestDocument(DrawTestDocument::OnePage(
        "BT /F1 24 Tf 10 10 Td (AB) Tj ET",
        "/MediaBox [0 0 100 100] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
        "/BaseFont /Helvetica >> >> >>"));
}

// The reference points into the resources held by test.draw, so test must outlive it.
S_FixedPosSize_Font& OnlyFont(DrawTestDocument& test) {
    const auto& fonts = test.draw->globalResources->Fonts().Fonts();
    EXPECT_EQ(fonts.size(), 1u);
    return *fonts.front();
}

TEST(DrawGlyphTest, CaptureOnlyDrawingRendersNoGlyphButFillsWidths) {
    DrawTestDocument test = HelveticaPage();
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(100, 100);
    (void)test.draw->DrawPageOn(
        context, 1, 0,
        {.glyphResolution = 72, .height = 2000, .width = 2000, .resolutionFactor = 0.05});
    S_FixedPosSize_Font& font = OnlyFont(test);
    ASSERT_NE(font.Face(), nullptr);
    EXPECT_EQ(font.glyphCache.Size(), 0u) << "no coverage is rendered for a capture";
    EXPECT_NEAR(GetWidth(font, false, 'A'), 667.0, 1.0);
    EXPECT_NEAR(GetWidth(font, false, 'B'), 667.0, 1.0);
    EXPECT_EQ(GetWidth(font, false, 'C'), -1.0) << "only drawn codes are measured";
}

TEST(DrawGlyphTest, PixelDrawingRendersEachGlyphOnce) {
    DrawTestDocument test = HelveticaPage();
    const auto pixels = RenderPdfPage(*test.draw, 1, 72.0);
    S_FixedPosSize_Font& font = OnlyFont(test);
    // A and B are distinct codes with a glyph each, hence two entries.
    EXPECT_EQ(font.glyphCache.Size(), 2u);
    EXPECT_NEAR(GetWidth(font, false, 'A'), 667.0, 1.0);
    int inked = 0;
    for (int y = 0; y < pixels->Height(); ++y) {
        for (int x = 0; x < pixels->Width(); ++x) {
            // The mask drops the top byte, so a pixel counts as inked when its colour differs from
            // white, partly covered edges included.
            inked += (pixels->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20) << "the glyphs are painted";
}

} // namespace
} // namespace Vantrel::QST
