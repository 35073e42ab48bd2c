#pragma once

#include "common/RectList.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/ImageRecordPtr.h"
#include "convert/model/PageRecord.h"
#include "convert/model/S_CapturedRuleTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class PageResources;
class PageAnnotations;

// Names the image a page is asked for: object number and generation, or a name (XPS part).
struct S_ImageReference {
    std::string_view name; // 8-bit image name, empty when the numbers name it
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
};

// The page object of every document source: size and rotation, and everything the drawing
// captures on the page for the conversion (rules, paths, picture outlines, opaque regions, drawn
// areas) and what the view and the writers hang on it. Made by the document, one per page; owns
// every list and table below. The rule tables are allocated by the first capture
// (CaptureRuleTables), not with the page. One thread.
class C_Minimal_4_Conversion_PageTreeNode_or_Page {
  public:
    // The row lines the user may draw on one page.
    static constexpr std::int32_t kMaxRowLines = 1000;
    // The longest caption; a longer one is cut (see C_FixedPosSize_PageTreeNode_or_Page).
    static constexpr std::size_t kMaxCaptionLength = 43;

    C_Minimal_4_Conversion_PageTreeNode_or_Page() = default;
    virtual ~C_Minimal_4_Conversion_PageTreeNode_or_Page();
    C_Minimal_4_Conversion_PageTreeNode_or_Page(
        const C_Minimal_4_Conversion_PageTreeNode_or_Page&) = delete;
    C_Minimal_4_Conversion_PageTreeNode_or_Page&
    operator=(const C_Minimal_4_Conversion_PageTreeNode_or_Page&) = delete;

    // The image record that the reference names; the caller owns the result. Null when
    // there is none.
    [[nodiscard]] virtual ImageRecordPtr GetImage(const S_ImageReference& reference) = 0;

    // The rule tables, allocated on first call; later calls give the same tables.
    S_CapturedRuleTables& CaptureRuleTables();
    // The rule tables, or null while the page was never captured.
    [[nodiscard]] const S_CapturedRuleTables* RuleTables() const { return ruleTables.get(); }
    // Frees what drawing the page captured on this record (rule tables and counts, paths,
    // picture outlines, opaque regions, drawn areas and extents, glyph and point counts) and
    // marks the page as never captured, so its next drawing captures it anew; a long document
    // then keeps nothing for the pages a caller is done with. The size, the caption, the user's
    // row lines and column templates and the writers' blocks stay.
    void ReleaseCapture();

    // Stores the user's row lines (page units), at most kMaxRowLines; false, and nothing stored,
    // for more.
    bool SetRowLines(std::vector<std::int32_t> lines);
    // Whether the layout-preserving writer reproduces the path of this stamp itself.
    [[nodiscard]] bool IsPathSkipped(std::int32_t stamp) const;

    PageResources* resources = nullptr;     // borrowed from the document's resource handling
    PageAnnotations* annotations = nullptr; // borrowed likewise
    std::int32_t pageNumber = -1;
    std::int32_t height = 0; // points, before rotation
    std::int32_t width = 0;
    std::int32_t rotation = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::uint8_t rasterPage = 0;
    std::int32_t layoutPageHeight = -1;
    std::uint8_t captured = 0;
    std::int32_t hRuleCount = 0;
    std::int32_t vRuleCount = 0;
    std::int32_t shortHRuleCount = 0;
    std::int32_t shortVRuleCount = 0;
    // Vector path records in drawing order (oldest first).
    std::vector<std::unique_ptr<PageRecord>> paths;
    std::int32_t pathsTopY = -1;
    std::vector<std::unique_ptr<PageRecord>> writerBlocks;
    std::vector<std::unique_ptr<PageRecord>> pictureOutlines; // oldest first
    std::int32_t lastPictureStamp = 0;
    std::vector<std::unique_ptr<PageRecord>> opaqueRegions;
    std::int32_t opaqueStampMax = 0;
    std::int32_t uprightGlyphs = 0;
    std::int32_t glyphs90 = 0;
    std::int32_t glyphs180 = 0;
    std::int32_t glyphs270 = 0;
    std::int32_t notUprightGlyphs = 0;
    std::vector<ExcelParams> columnTemplates;
    std::int32_t rowLineCount = 0;
    std::vector<std::int32_t> rowLines;
    std::int32_t xobjectCount = -1;
    std::int32_t vectorPointCount = -1;
    std::uint8_t complexGraphics = 0;
    std::uint8_t hasOddPictures = 0;
    std::int32_t drawnLeft = -1;
    std::int32_t drawnRight = -1;
    std::int32_t drawnTop = -1;
    std::int32_t drawnBottom = -1;
    Vantrel::Common::TRectList drawnAreas;  // page units, each with the stamp that drew it
    std::vector<std::int32_t> skippedPaths; // drawing stamps
    std::uint8_t hasPatterns = 0;
    std::int32_t captionLength = 0;
    std::string caption; // Windows-1252, at most kMaxCaptionLength bytes

  private:
    std::unique_ptr<S_CapturedRuleTables> ruleTables;
};

// Sorts the first vRuleCount vertical rules by x and the first hRuleCount horizontal rules by y,
// ascending and stable (equal rules keep their order). Nothing for a page never captured.
void SortVerticalLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);
void SortHorizontalLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

// Release the page's lists.
void ClearWriterBlockList(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);
void ClearColumnTemplates(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);
void ClearImagePlacements(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

} // namespace Vantrel::QST
