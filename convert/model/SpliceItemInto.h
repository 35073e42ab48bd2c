#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Replaces the part of `target` that lies under `item` by item's characters: target is split at
// item's left and right ends, item's text goes between, and the absorbed parts and `item` are
// unlinked and deleted through the page content. False, and nothing changed, when target cannot
// be split at item's left, or when the two are one item or not both owned by the page content.
bool SpliceItemInto(S_FixedPosSize_PageContent& pageContent,
                    S_FixedPosSize_TextItem& target,
                    S_FixedPosSize_TextItem& item);

// The right end of an item's glyphs in page units: its `right`, or for an item moved off the page
// its last glyph's x plus its mean glyph width.
[[nodiscard]] float GlyphsRightEnd(const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
