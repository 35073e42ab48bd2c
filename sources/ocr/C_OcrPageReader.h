#pragma once

#include "convert/model/OcrHook.h"
#include "platform/ocr/OcrEngine.h"
#include "sources/ocr/OcrTextItems.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantrel::QST {

// OCR of picture pages, as the layout analysis asks for it (the program installs one reader as
// the OCR hook): a page that ShouldRunOcr picks and that has something selected is drawn again
// by the draw object that filled it, on a 300 dpi bitmap (smaller when memory is short), cut to
// the page's selected rectangles, turned as the view shows it, read by the engine, and its
// items are replaced by the recognised text. The engine is started on the first page that needs
// it and kept; a start that failed is tried again on the next page. One page at a time: the
// page's bitmap is freed before the engine reads its grey copy, and that copy before the
// text items are built. Failures are reported as the OCR's internal-error message (64) with a
// code and the reason (10 start, 100 image, 120 recognition, 80 anything else) and leave the
// page as it was. One thread.
class C_OcrPageReader final : public IOcrHook {
  public:
    explicit C_OcrPageReader(Platform::Ocr::OcrSettings settings = {});
    ~C_OcrPageReader() override;

    // 1 when the page's items were replaced by recognised text, else 0.
    std::int32_t OcrPage(C_FixedPosSize_Document* document,
                         S_FixedPosSize_PageContent& content,
                         C_Minimal_4_Conversion_PageTreeNode_or_Page* page) override;

    // Polled while the engine reads a page (Esc); true stops that page, which keeps its items.
    std::function<bool()> cancelRequested;

  private:
    [[nodiscard]] bool EngineReady();
    [[nodiscard]] std::int32_t Read(C_FixedPosSize_Document& document,
                                    S_FixedPosSize_PageContent& content,
                                    C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

    Platform::Ocr::OcrSettings settings;
    std::unique_ptr<Platform::Ocr::OcrEngine> engine;
    // Declared after nothing that outlives it: converted pages name these records.
    C_OcrFonts fonts;
};

} // namespace Vantrel::QST
