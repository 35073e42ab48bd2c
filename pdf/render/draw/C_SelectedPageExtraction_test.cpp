/*
 * Runs the extraction over generated documents of equal pages and checks what it allocates, what
 * it fills and when it reports progress. Pages builds the document, AllPages selects its pages
 * whole, and Extract swaps in a context factory that records the size and pixel memory of what the
 * drawing asks for. Both tests go through Extract, so they cover the path without a single page
 * and without rebuild.
 */
#include "pdf/render/draw/C_SelectedPageExtraction.h"

#include "convert/model/IProgressSink.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/render/draw/ISelectedRegions.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

class AllPages final : public ISelectedRegions {
  public:
    explicit AllPages(std::size_t count) : count(count) {}
    [[nodiscard]] std::size_t RegionCount() const override { return count; }
    // Page numbers start at 1, so region 0 is page 1 and region 99 is page 100.
    [[nodiscard]] S_SelectedRegion RegionAt(std::size_t i) const override {
        return {static_cast<std::int32_t>(i + 1), true};
    }

  private:
    std::size_t count;
};

class CountingSink final : public IProgressSink {
  public:
    void SetRange(std::int32_t, std::int32_t high) override { rangeHigh = high; }
    void SetPosition(std::int32_t p) override { position = p; }
    void SetText(std::u16string_view t) override { text = t; }
    void Show() override { shown = true; }
    // The starting values of -1 can't be mistaken for a reported range or position, which are 0 or
    // more.
    std::int32_t rangeHigh = -1;
    std::int32_t position = -1;
    std::u16string text;
    bool shown = false;
};

Testing::PdfBuilder Pages(int count) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < count; ++i) {
        // Objects are numbered in the order they are added: catalog 1, page tree 2, then a page
        // and its stream in turn. Page i is 3 + 2 * i and its stream 4 + 2 * i, so two pages are
        // objects 3 and 5 with streams 4 and 6. Adding an object before the loop below would break
        // these references.
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    }
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    for (int i = 0; i < count; ++i) {
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(4 + 2 * i) + " 0 R >>");
        pdf.AddStream("", "0 0 1 rg 10 10 300 300 re f 0 g 2 w 0 0 m 612 792 l S");
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

struct ContextLog {
    std::size_t contexts = 0;
    std::size_t pixelBytes = 0;
    int widest = 0;
};

ContextLog
Extract(DrawTestDocument& doc, const ISelectedRegions& regions, IProgressSink& sink, double zoom) {
    ContextLog log;
    doc.draw->zoom = zoom;
    C_SelectedPageExtraction extraction(*doc.draw, sink);
    // Makes the same kind of context as the default factory, so the measured memory is that of a
    // normal run. The log is captured by reference and is declared before the extraction, so it
    // outlives the factory.
    extraction.SetContextFactory([&log](int width, int height) {
        auto dc = std::make_unique<DeviceContext>(
            Platform::Gfx::DeviceContext::CreateCaptureOnly(width, height));
        ++log.contexts;
        // Keeps the largest buffer met; a final 0 therefore means that no context had pixels.
        log.pixelBytes = std::max(log.pixelBytes, dc->PixelBufferBytes());
        log.widest = std::max(log.widest, width);
        return dc;
    });
    extraction.Run(&regions, nullptr, 0, false);
    return log;
}

// The drawing scale grows the contexts (20 units per point over the zoom) but never the memory
// they hold: every page is drawn on a capture-only context without pixels.
TEST(CSelectedPageExtractionTest, MemoryDoesNotGrowWithTheDrawingScale) {
    for (const double zoom : {1.0, 0.25}) {
        SCOPED_TRACE(zoom);
        // A new document for each zoom, since pages filled in the first round would not be drawn
        // in the second.
        DrawTestDocument doc(Pages(100));
        AllPages regions(100);
        NullProgressSink sink;
        const ContextLog log = Extract(doc, regions, sink, zoom);
        EXPECT_EQ(log.contexts, 100U);
        EXPECT_EQ(log.pixelBytes, 0U);
        // 612 * 20 / 1.0 is 12240 and 612 * 20 / 0.25 is 48960: four times the width, while the
        // pixel bytes stay 0.
        EXPECT_EQ(log.widest, static_cast<int>(612 * 20 / zoom));
        const auto* page = doc.creator->FindProcessedPage(100);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->pageContent->filled, 1);
        // Filled pages are not drawn again.
        EXPECT_EQ(Extract(doc, regions, sink, zoom).contexts, 0U);
    }
}

TEST(CSelectedPageExtractionTest, ProgressOnlyForMoreThanAHundredRegions) {
    // The two sides of the limit: 100 regions stay silent and 101 are the first count to show
    // progress.
    for (const int count : {100, 101}) {
        SCOPED_TRACE(count);
        DrawTestDocument doc(Pages(count));
        AllPages regions(static_cast<std::size_t>(count));
        CountingSink sink;
        (void)Extract(doc, regions, sink, 1.0);
        EXPECT_EQ(sink.shown, count > 100);
        if (sink.shown) {
            EXPECT_EQ(sink.rangeHigh, count);
            EXPECT_EQ(sink.position, count);
            EXPECT_EQ(sink.text, u"Large Document Pre-Conversion");
        }
    }
}

} // namespace
} // namespace Vantrel::QST
