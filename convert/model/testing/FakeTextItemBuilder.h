#pragma once

#include "convert/model/ITextItemBuilder.h"
#include "convert/model/S_FixedPosSize_Glyph.h"
#include "convert/model/S_FixedPosSize_GlyphList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <string>

namespace Vantrel::Testing {

// A text builder for tests: records what the end-of-page routine hands it and makes one text
// item per glyph, linked in feeding order, so a test sees order and item list at once.
class FakeTextItemBuilder final : public QST::ITextItemBuilder {
  public:
    void BeginPage(QST::S_FixedPosSize_PageContent& /*content*/,
                   std::int32_t width,
                   std::int32_t height,
                   const QST::S_FixedPosSize_GlyphList& glyphs) override {
        gridWidth = width;
        gridHeight = height;
        glyphsAtBegin = glyphs.Size();
        ++begun;
    }
    bool FollowsGap(float x, float /*y*/) override { return x >= gapFromX; }
    void AddGlyph(QST::S_FixedPosSize_PageContent& content,
                  const QST::S_FixedPosSize_Glyph& glyph,
                  bool followsGap,
                  char16_t nextCode) override {
        codes.push_back(glyph.code);
        nextCodes.push_back(nextCode);
        gaps.push_back(followsGap ? u'1' : u'0');
        QST::S_FixedPosSize_TextItem* item =
            content.NewItem(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y - glyph.height);
        item->AppendCharacter(glyph.code, 0, glyph.x);
        item->empty = 0;
        if (last == nullptr) {
            content.items = item;
        } else {
            last->next = item;
            item->prev = last;
        }
        last = item;
        content.current = item;
    }
    void EndPage(QST::S_FixedPosSize_PageContent& /*content*/) override { ++ended; }

    float gapFromX = 1.0e9F; // glyphs at or right of this x follow a gap
    std::int32_t gridWidth = -1;
    std::int32_t gridHeight = -1;
    std::size_t glyphsAtBegin = 0;
    int begun = 0;
    int ended = 0;
    std::u16string codes;
    std::u16string nextCodes;
    std::u16string gaps;
    QST::S_FixedPosSize_TextItem* last = nullptr;
};

} // namespace Vantrel::Testing
