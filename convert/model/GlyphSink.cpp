/*
 * Offers a page two ways to take a glyph: AddGlyph lets the sink choose the item by position, with
 * caches kept on the page, while AppendGlyph stores straight into the current item.
 */
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_GlyphSink.h"
#include "convert/model/C_GlyphSinkCharacters.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

void S_FixedPosSize_PageContent::AddGlyph(const S_SinkGlyph& glyph) {
    Vantrel::QST::C_GlyphSink::Place(*this, sinkCaches, glyph);
}

std::int32_t S_FixedPosSize_PageContent::AppendGlyph(char16_t code,
                                                     float x,
                                                     float y,
                                                     float width,
                                                     float height,
                                                     std::uint32_t textColour,
                                                     S_FixedPosSize_Font* font,
                                                     std::int32_t angle,
                                                     std::int32_t zStamp,
                                                     std::int32_t pictureIndex) {
    S_FixedPosSize_TextItem* const item = current;
    if (item == nullptr) {
        return -1;
    }
    // An empty item is restarted at this glyph's box, with y as the baseline and y - height as the
    // top; a filled one is just extended.
    if (item->empty != 0) {
        // The item keeps its place in the page's list through the reset.
        S_FixedPosSize_TextItem* const next = item->next;
        S_FixedPosSize_TextItem* const prev = item->prev;
        item->Reset(kind, angle, x, y, x + width, y - height, zStamp, pictureIndex);
        item->next = next;
        item->prev = prev;
        // The item now follows whatever was finished last, so its look-back link is set afresh.
        item->lookBack = lastFinished;
    }
    item->empty = 0;
    // Without a document there is no font table, and id 0 stands for no entry.
    const std::int32_t fontId =
        document != nullptr ? FontTableLookup(*document, height, code, textColour, font) : 0;
    return StoreCharacter(*item, code, fontId, x, width, height, true);
}
