#pragma once

namespace Vantrel::QST {

class C_SinkGlyphFacts;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Starts the items of the glyph sink: a picture's item, the empty item that text after a
// picture goes to, the first item of a page and a new item after the current one, which it
// finishes and links before the new one. On the item just finished it makes two repairs: two
// numbers run together are split, and a run that a slightly overlapping one had hidden is shown
// again in front of it. The glyph's item lies on `under` (the earlier item the overstrike scan
// found under the glyph) unless a repair removed it. Made for one glyph; borrows the page
// content, the glyph's facts and `under`. One thread.
class C_SinkNewItem {
  public:
    // `currentFinished`: the overstrike scan already finished the current item.
    C_SinkNewItem(S_FixedPosSize_PageContent& content,
                  const C_SinkGlyphFacts& facts,
                  S_FixedPosSize_TextItem* under = nullptr,
                  bool currentFinished = false);
    C_SinkNewItem(const C_SinkNewItem&) = delete;
    C_SinkNewItem& operator=(const C_SinkNewItem&) = delete;

    // Makes the picture's item and links it as the current item, finishing the one before.
    void AddPicture();
    // Links a fresh empty item after the current picture as the new current item; false (and
    // the glyph dropped) at the item limit.
    [[nodiscard]] bool GivePictureTextSuccessor();
    // Places the glyph as the first of an item: the current one while it is empty, else a new
    // one after it. At the item limit the glyph is dropped and the current item stays open.
    void StartNewItem();

  private:
    // Finishes the current item and links `item` after it as the new current item; gives the
    // finished item, or null when the overlay merge consumed it.
    S_FixedPosSize_TextItem* FinishAndLink(S_FixedPosSize_TextItem& item);
    void SplitNumberPair(S_FixedPosSize_TextItem& finished);
    void RejoinHiddenPredecessor();
    void RemoveItem(S_FixedPosSize_TextItem& item);
    void PlaceFirstGlyph(S_FixedPosSize_TextItem& item);
    [[nodiscard]] S_FixedPosSize_TextItem* NewItemForGlyph();

    S_FixedPosSize_PageContent& content;
    const C_SinkGlyphFacts& facts;
    S_FixedPosSize_TextItem* under;
    bool currentFinished;
};

} // namespace Vantrel::QST
