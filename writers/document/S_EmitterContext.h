#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_OdtDocument;
class C_OdtRunFormatter;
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

// Where the column zone being written began and how deep its columns reach (twips below the
// page's text top), and the space owed at its start: every column starts again at the zone's
// top, and the zone's end moves the flow below its deepest column. Reset at every page start.
struct S_ZonePosition {
    std::int32_t startY = 0;
    std::int32_t endY = 0;
    double savedPendingSpace = 0.0;
    // OpenDocument text: the space before (twips) of the first column's opening paragraph,
    // which a higher second column takes over.
    std::int32_t firstColumnSpaceBefore = 0;
};

// What a text emitter works with while it writes one page: the output and the run formatter,
// the measurer, the document's font table and options, the page and its geometry, and the
// page's emitter state. The output is RTF, or OpenDocument text when `odt` is set (with its
// run formatter `odtRuns`); the emitters lay out the same for both and write each step in the
// output's form. Everything is borrowed from the layout writer, which owns it for the run; the
// emitters change the page state fields. One thread.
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
    // OpenDocument text output: both set, or both null for RTF.
    C_OdtDocument* odt = nullptr;
    C_OdtRunFormatter* odtRuns = nullptr;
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
    // The flow-block number of the block given to the frames emitter.
    std::int32_t frameBlockNumber = -1;
    // The Frames method: every paragraph and line is a frame positioned on the page.
    bool framesMode = false;
    // A block of the page was written as a positioned frame.
    bool pageFramed = false;
    // The first item of the current run of frames at the page's foot (column zones).
    const S_FixedPosSize_TextItem* frameRunStart = nullptr;
    // Where the column-zone emitter wrote its last "\sb" (-1: none); a frame at the foot of the
    // page takes 60 twips from that space before.
    std::int64_t emitterMark = -1;
    // A column section of a zone is open: the next paragraph outside every zone ends it first.
    bool zoneSectionOpen = false;
    S_FlowPosition position;
    S_ZonePosition zone;
    // OpenDocument text: the left margin (points from the page's margin) of the paragraph being
    // written, from which its tab stops count.
    double odtParagraphLeftPt = 0.0;

    [[nodiscard]] double LeftMargin() const;
    [[nodiscard]] double RightMargin() const;
    [[nodiscard]] double TopMargin() const;
    [[nodiscard]] double BottomMargin() const;
};

} // namespace Vantrel::QST
