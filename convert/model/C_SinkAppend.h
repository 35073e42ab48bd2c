#pragma once

namespace Vantrel::QST {

class C_SinkGlyphFacts;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Appends a glyph that the join decision let continue the current item: blanks for a word gap
// before it (when the options force spaces), the character itself, the item's box and ends, its
// raised and lowered runs (C_SinkStyleRuns), link spans, and the overlay mark when the glyph
// lies on earlier text. Made for one glyph; borrows the page content and the glyph's facts. One
// thread.
class C_SinkAppend {
  public:
    C_SinkAppend(S_FixedPosSize_PageContent& content, const C_SinkGlyphFacts& facts);
    C_SinkAppend(const C_SinkAppend&) = delete;
    C_SinkAppend& operator=(const C_SinkAppend&) = delete;

    // Appends the glyph to the page's current item. `blankMultiplier` is the join decision's
    // (S_SinkJoin); `under` the earlier item the overstrike scan found under the glyph, or null.
    void AppendToCurrent(float blankMultiplier, S_FixedPosSize_TextItem* under);

  private:
    [[nodiscard]] float ReferenceWidth(const S_FixedPosSize_TextItem& item) const;
    void TrackFirstGap(S_FixedPosSize_TextItem& item,
                       float gap,
                       float referenceWidth,
                       float blankMultiplier);
    void InsertBlanks(S_FixedPosSize_TextItem& item,
                      float gap,
                      float referenceWidth,
                      float blankMultiplier);

    S_FixedPosSize_PageContent& content;
    const C_SinkGlyphFacts& facts;
};

} // namespace Vantrel::QST
