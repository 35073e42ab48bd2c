/*
 * Records one page's glyphs in a list whose first nodes stand in a block kept between pages, and
 * turns them into text items when the drawing ends. StartGlyphList comes before the recording and
 * BuildTextItems after it: that one orders the glyphs, feeds them to the builder and releases the
 * list. The content's `filled` mark makes this happen once, so drawing the same content again only
 * decides its page kind anew.
 */
#include "convert/model/C_FixedPosSize_Draw.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/GlyphReadingOrder.h"
#include "convert/model/ITextItemBuilder.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <utility>

namespace Vantrel::QST {

C_FixedPosSize_Draw::C_FixedPosSize_Draw(C_FixedPosSize_Document* document,
                                         C_FixedPosSize_Creator* creator,
                                         C_FixedPosSize_SelectionManager* selection)
    : document(document), selection(selection), patternsSwitch(g_bShadingsAndPatterns),
      creator(creator) {}

C_FixedPosSize_Draw::~C_FixedPosSize_Draw() {
    // Members are destroyed in reverse order of declaration, so without this reset glyphListBlock
    // would go while the list still had nodes in it.
    glyphs.reset();
}

void C_FixedPosSize_Draw::StartGlyphList() {
    constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10U;
    glyphs.reset(); // two lists must never share the kept memory
    if (glyphListBlock == nullptr) {
        KeepGlyphListBlock(kFirstBlockBytes);
    }
    glyphs = std::make_unique<S_FixedPosSize_GlyphList>(
        std::span<std::byte>(glyphListBlock.get(), glyphListBlockBytes));
}

void C_FixedPosSize_Draw::EndGlyphList() {
    // A list node holds the glyph and two links; the next page is likely to draw about as many.
    constexpr std::size_t kNodeBytes = sizeof(S_FixedPosSize_Glyph) + 2 * sizeof(void*);
    constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20U;
    // The size has to be read before the list is freed. If a node took 64 bytes, 2,000 glyphs
    // would want 128,000 bytes, more than the first block's 65,536, so the block would grow.
    const std::size_t wanted =
        glyphs != nullptr ? std::min(glyphs->Size() * kNodeBytes, kMaxKeptBytes) : 0;
    glyphs.reset();
    // The block never shrinks: a sparse page after a dense one keeps the larger memory.
    if (wanted > glyphListBlockBytes) {
        KeepGlyphListBlock(wanted);
    }
}

void C_FixedPosSize_Draw::KeepGlyphListBlock(std::size_t bytes) {
    // Replacing the block frees the old one, so callers reset `glyphs` first. A failed allocation
    // throws before either member changes.
    glyphListBlock = std::make_unique_for_overwrite<std::byte[]>(bytes);
    glyphListBlockBytes = bytes;
}

namespace {

std::pair<std::int32_t, std::int32_t>
GridSize(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr) {
        return {0, 0};
    }
    const bool upright = page->rotation == 0 || page->rotation == 180;
    return upright ? std::pair{page->width, page->height} : std::pair{page->height, page->width};
}

void FeedGlyphs(ITextItemBuilder& builder,
                S_FixedPosSize_PageContent& content,
                const S_FixedPosSize_GlyphList& list) {
    for (auto it = list.glyphs.begin(); it != list.glyphs.end(); ++it) {
        const auto following = std::next(it);
        const char16_t nextCode = following == list.glyphs.end() ? u'\0' : following->code;
        // The gap question is answered before the glyph is added, so the builder judges it from
        // the glyphs it already has.
        builder.AddGlyph(content, *it, builder.FollowsGap(it->x, it->y), nextCode);
    }
}

} // namespace

void C_FixedPosSize_Draw::BuildTextItems() {
    if (pageContent == nullptr) {
        return;
    }
    S_FixedPosSize_PageContent& content = *pageContent;
    if (content.filled == 0) {
        content.lastCode = 0;
        content.underscoreRun = 0;
        if (glyphs && textItemBuilder != nullptr) {
            // Ordering comes first because both BeginPage and the feeding read the same list.
            OrderGlyphsForReading(*glyphs);
            const auto [gridWidth, gridHeight] = GridSize(pageObject);
            textItemBuilder->BeginPage(content, gridWidth, gridHeight, *glyphs);
            FeedGlyphs(*textItemBuilder, content, *glyphs);
            textItemBuilder->EndPage(content);
        }
        // Runs even without a builder, so the list is released in that case too.
        EndGlyphList();
        content.filled = 1;
        if (pageObject != nullptr) {
            pageObject->captured = 1;
        }
    }
    // Outside the `filled` test, so a repeated drawing updates the kind. The -1 for a missing page
    // object counts as no vector drawing in both comparisons.
    content.pageKind =
        DecidePageKind(content, pageObject != nullptr ? pageObject->vectorPointCount : -1);
}

std::uint8_t DecidePageKind(S_FixedPosSize_PageContent& content, std::int32_t vectorPointCount) {
    bool text = false;
    bool picture = false;
    // The item count bounds the walk, so a relinking fault cannot loop for ever.
    std::size_t budget = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty != 0) {
            item->selected = 0;
            continue;
        }
        (item->isGraphic != 0 ? picture : text) = true;
    }
    // Pictures are not asked about here: a picture alone gives 2, and only beside text or vector
    // points does it lead to 3.
    if (!text && vectorPointCount < 1) {
        return 2;
    }
    if (picture || vectorPointCount > 0) {
        return 3;
    }
    return 1;
}

} // namespace Vantrel::QST
