#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_GlyphList;
class S_FixedPosSize_PageContent;
struct S_FixedPosSize_Glyph;

// What the end-of-page routine of the draw family (C_FixedPosSize_Draw::BuildTextItems) needs of
// the glyph sink and the character grid: the sink turns glyphs into the page content's text
// items; the grid tells whether a glyph follows a gap. The draw object borrows one builder.
// One thread; no operation throws except on allocation failure.
class ITextItemBuilder {
  public:
    ITextItemBuilder() = default;
    virtual ~ITextItemBuilder() = default;
    ITextItemBuilder(const ITextItemBuilder&) = delete;
    ITextItemBuilder& operator=(const ITextItemBuilder&) = delete;

    // Makes the character grid of the page's drawn size (page units) and marks the glyphs in it.
    virtual void BeginPage(S_FixedPosSize_PageContent& content,
                           std::int32_t gridWidth,
                           std::int32_t gridHeight,
                           const S_FixedPosSize_GlyphList& glyphs) = 0;
    // The grid's verdict for a glyph at x, y.
    [[nodiscard]] virtual bool FollowsGap(float x, float y) = 0;
    // Feeds one glyph, in reading order, to the sink; nextCode is the following glyph's code,
    // 0 for the last.
    virtual void AddGlyph(S_FixedPosSize_PageContent& content,
                          const S_FixedPosSize_Glyph& glyph,
                          bool followsGap,
                          char16_t nextCode) = 0;
    // Finishes the open item, runs the overlay merge and the item post-passes and frees the grid.
    virtual void EndPage(S_FixedPosSize_PageContent& content) = 0;
};

} // namespace Vantrel::QST
