#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_RtfOutput;
class C_RunFormatter;
class C_TextMeasure;
class IFontTable;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;
struct ConversionOptions;

// The vertical position the text emitters carry from block to block within one page, in twips
// below the page's text top unless named otherwise. Reset at every page start.
struct S_FlowPosition {
    std::int32_t flowY = 0;         // how far the flow text written so far reaches
    std::int32_t previousFlowY = 0; // flowY before its last change
    std::int32_t lineBottomY = 0;   // where the line being written ends
    // The descent of the previous flow line, already taken from the gap before the next block.
    double pendingSpaceBefore = 0.0;
};

// What a text emitter works with while it writes one page: the output and the run formatter,
// the measurer, the document's font table and options, the page and its geometry, and the
// page's emitter state. Everything is borrowed from the layout writer, which owns it for the
// run; the emitters change the page state fields. One thread.
struct S_EmitterContext {
    S_EmitterContext(C_RtfOutput& rtf,
                     C_RunFormatter& runs,
                     C_TextMeasure& measure,
                     const IFontTable& fonts,
                     const ConversionOptions& options,
                     S_FixedPosSize_PageContent& pageContent)
        : rtf(rtf), runs(runs), measure(measure), fonts(fonts), options(options),
          pageContent(pageContent) {}

    C_RtfOutput& rtf;
    C_RunFormatter& runs;
    C_TextMeasure& measure;
    const IFontTable& fonts;
    const ConversionOptions& options;
    S_FixedPosSize_PageContent& pageContent;

    // The page is read by OCR (its geometry is less reliable: lines are never joined).
    bool ocrPage = false;
    std::int32_t currentPageNumber = 0;
    std::int32_t pageWidth = 0;  // points, as the page is shown
    std::int32_t pageHeight = 0; // points
    // Vertical start of the page's text in points: the top margin, plus 12 under a header band.
    double pageTop = 0.0;
    double previousLineY = 41.0;
    // The item before which this page's bookmark was written.
    const S_FixedPosSize_TextItem* bookmarkItem = nullptr;
    // The line group of the block being written.
    std::int32_t blockLine = -1;
    // A block of the page was written as a positioned frame.
    bool pageFramed = false;
    S_FlowPosition position;

    [[nodiscard]] double LeftMargin() const;
    [[nodiscard]] double RightMargin() const;
    [[nodiscard]] double TopMargin() const;
    [[nodiscard]] double BottomMargin() const;
};

} // namespace Vantrel::QST
