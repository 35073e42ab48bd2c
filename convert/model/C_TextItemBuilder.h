#pragma once

#include "convert/model/C_CharGrid.h"
#include "convert/model/ITextItemBuilder.h"

#include <memory>

namespace Vantrel::QST {

// The text-item builder every source's drawing ends its first drawing of a page with: it marks
// the page's upright glyphs in a character grid to find the gutters between columns, feeds each
// glyph to the page content's glyph sink, and at the end finishes the open item, runs the overlay
// merge and the clean-up passes (overprinted duplicates, touching items). Owns the grid for the
// length of one page. One thread.
class C_TextItemBuilder final : public ITextItemBuilder {
  public:
    void BeginPage(S_FixedPosSize_PageContent& content,
                   std::int32_t gridWidth,
                   std::int32_t gridHeight,
                   const S_FixedPosSize_GlyphList& glyphs) override;
    [[nodiscard]] bool FollowsGap(float x, float y) override;
    void AddGlyph(S_FixedPosSize_PageContent& content,
                  const S_FixedPosSize_Glyph& glyph,
                  bool followsGap,
                  char16_t nextCode) override;
    void EndPage(S_FixedPosSize_PageContent& content) override;

  private:
    std::unique_ptr<C_CharGrid> grid;
};

// Finishes the open item of a page after its last glyph: FinishTextItem, then the overlay merge
// when the item was laid on an earlier one (a consumed item leaves the list). Shared by the
// drawing sources and OCR.
void FinishLastTextItem(S_FixedPosSize_PageContent& content);

} // namespace Vantrel::QST
