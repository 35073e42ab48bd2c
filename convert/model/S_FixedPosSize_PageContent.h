#pragma once

#include "convert/model/PageAnalysisTree.h"
#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/S_SinkCaches.h"
#include "convert/model/S_SinkGlyph.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class C_FixedPosSize_Draw;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// One flow section of a page: per column its left (first x minus 10 twips) and width, in twips.
struct S_FixedPosSize_FlowSection {
    std::int32_t columnCount = 0;
    std::vector<std::int32_t> columnLefts;
    std::vector<std::int32_t> columnWidths;
};

// The text and picture content of one page: its text items in drawing order and, after the
// layout analysis, the result list in reading order, with the glyph sink's working state and the
// tables of the analysis. The page content owns every item it hands out (NewItem, AdoptItem),
// whichever list links it, and frees them all when it goes away; items only link to each other.
// The document, page and draw are borrowed. One thread.
class S_FixedPosSize_PageContent {
  public:
    // The analysis' limits on the tables, kept where the page content enforces them.
    static constexpr std::int32_t kMaxSections = 100;
    static constexpr std::int32_t kMaxColumnsPerSection = 100;
    // Line groups are numbered by the analysis from the page's items; the table grows on demand
    // up to this many (a million items is beyond any page that could be drawn).
    static constexpr std::int32_t kMaxColumnTrees = 1'000'000;
    // Items per page content. A hostile page may draw a glyph per operator; beyond this the
    // sink drops glyphs (about 1 GB of items).
    static constexpr std::size_t kMaxItems = 2'000'000;

    S_FixedPosSize_PageContent(double scale0,
                               double scale1,
                               double scale2,
                               double scale3,
                               double scale4,
                               C_FixedPosSize_Document* document,
                               std::uint8_t kind,
                               C_Minimal_4_Conversion_PageTreeNode_or_Page* page);
    ~S_FixedPosSize_PageContent();
    S_FixedPosSize_PageContent(const S_FixedPosSize_PageContent&) = delete;
    S_FixedPosSize_PageContent& operator=(const S_FixedPosSize_PageContent&) = delete;

    // Makes an item owned by this page content, not yet linked into any list; null when the
    // page already holds kMaxItems (the caller drops the glyph, as on allocation failure).
    [[nodiscard]] S_FixedPosSize_TextItem*
    NewItem(float left, float baseline, float right, float top);
    // Takes ownership of an item made elsewhere (a Clone); null, and the item freed, at the limit.
    [[nodiscard]] S_FixedPosSize_TextItem* AdoptItem(std::unique_ptr<S_FixedPosSize_TextItem> item);
    // Frees an item of this page content. The caller has unlinked it; links that still point to
    // it dangle, so the caller must unlink first.
    void DeleteTextItem(S_FixedPosSize_TextItem* item);
    // Whether the item is owned here.
    [[nodiscard]] bool OwnsItem(const S_FixedPosSize_TextItem* item) const;
    [[nodiscard]] std::size_t ItemCount() const { return owned.size(); }

    // OCR's replacement of the item list: the other content's items move here and become
    // `items`; the earlier items stay owned (writers restore a saved head after the analysis).
    void ReplaceItemsFrom(S_FixedPosSize_PageContent& other);

    // The glyph sink: places one glyph or picture of the page, fed in reading order. It starts,
    // joins, splits and hides items, inserts blanks for wide gaps, drops overstruck and hidden
    // glyphs, composes accents, splits ligatures and tracks link annotations. A glyph that cannot
    // be placed is dropped. The caller finishes `current` after the last glyph (FinishTextItem).
    void AddGlyph(const S_SinkGlyph& glyph);
    // Appends one glyph to `current` (resetting it to the glyph's box while it is empty) and
    // gives the index it was stored at. `current` must exist.
    std::int32_t AppendGlyph(char16_t code,
                             float x,
                             float y,
                             float width,
                             float height,
                             std::uint32_t textColour,
                             S_FixedPosSize_Font* font,
                             std::int32_t angle,
                             std::int32_t zStamp,
                             std::int32_t pictureIndex);
    // The overlay merge: folds a finished item that was begun on top of an earlier one
    // (`overlaid`) into it. True when the item was consumed (unlinked and deleted).
    bool ResolveOverlay(S_FixedPosSize_TextItem& item);
    // Opens or extends a hyperlink span of `current` when (x, y), page units, lies inside one of
    // the page's link annotations, and closes the open span when it does not.
    void TrackLinkAnnotation(float x, float y);
    // TrackLinkAnnotation at the centre of a text glyph, upright or turned by its angle (a
    // page with /Rotate shows its upright text turned, and its links over it).
    void TrackLinkAnnotationAt(const S_SinkGlyph& glyph);

    // Appends a flow section; false, and nothing added, at kMaxSections or when the column
    // count exceeds kMaxColumnsPerSection or the two spans differ in size.
    bool AddSection(std::span<const std::int32_t> lefts, std::span<const std::int32_t> widths);
    // The section of a 1-based number, or null.
    [[nodiscard]] S_FixedPosSize_FlowSection* Section(std::int32_t number);

    // The histogram of a line group, or null when none was made or the group is out of range.
    [[nodiscard]] PageAnalysisTree* ColumnTree(std::int32_t group) const;
    // Stores the histogram of a line group (replacing one made before); false, and the tree
    // freed, for a group outside 0 to kMaxColumnTrees - 1.
    bool SetColumnTree(std::int32_t group, std::unique_ptr<PageAnalysisTree> tree);
    // Frees every histogram and the line histogram.
    void ClearAnalysisTrees();

    // The bounds table, made (text lengths zero, edges at their start values) on first use: a
    // long document keeps a page content per processed page, and most pages never need one.
    [[nodiscard]] S_FixedPosSize_BoundsTable& Bounds();
    // The bounds table when the analysis made one, else null.
    [[nodiscard]] const S_FixedPosSize_BoundsTable* BoundsIfMade() const { return bounds.get(); }

    C_FixedPosSize_Document* document = nullptr;
    std::uint8_t kind = 0;
    S_FixedPosSize_TextItem* current = nullptr;
    S_FixedPosSize_TextItem* lastFinished = nullptr;
    char16_t lastCode = 0;
    std::uint8_t underscoreRun = 0;
    float firstGap = -1.0F;
    std::uint8_t firstGapValid = 0;
    std::int32_t sectionCount = 0;
    std::vector<S_FixedPosSize_FlowSection> sections;
    std::int32_t columnCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t maxTableGroup = 0;
    std::array<double, 5> scale{1.0, 1.0, 1.0, 1.0, 1.0};
    std::unique_ptr<PageAnalysisTree> lineTree;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = nullptr;
    std::uint8_t filled = 0;
    std::uint8_t pageKind = 0;
    C_FixedPosSize_Draw* draw = nullptr;
    S_FixedPosSize_TextItem* items = nullptr;
    S_FixedPosSize_TextItem* result = nullptr;
    std::uint8_t wholePage = 0;

  private:
    // What the glyph sink keeps from one glyph to the next, handed to it by AddGlyph; every
    // change to the page's items made through this class invalidates the kept walks.
    S_SinkCaches sinkCaches;
    std::unique_ptr<S_FixedPosSize_BoundsTable> bounds;
    std::vector<std::unique_ptr<PageAnalysisTree>> columnTrees;
    std::unordered_map<const S_FixedPosSize_TextItem*, std::unique_ptr<S_FixedPosSize_TextItem>>
        owned;
};

} // namespace Vantrel::QST
