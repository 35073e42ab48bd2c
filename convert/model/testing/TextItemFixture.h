#pragma once

#include "convert/model/S_FixedPosSize_PageContent.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Testing {

// A page content as the drawing makes one.
inline QST::S_FixedPosSize_PageContent MakePageContent() {
    return QST::S_FixedPosSize_PageContent(1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr);
}

// An upright item of the page content holding `text`, one glyph every `step` units from `left`,
// 10 units high, font ids 100, 101, ... by character.
inline QST::S_FixedPosSize_TextItem& AddItem(QST::S_FixedPosSize_PageContent& page,
                                             std::u16string_view text,
                                             float left,
                                             float baseline = 100.0F,
                                             float step = 5.0F) {
    QST::S_FixedPosSize_TextItem* item = page.NewItem(left, baseline, left, baseline - 10.0F);
    for (char16_t c : text) {
        item->AppendCharacter(c, 100 + item->length,
                              left + step * static_cast<float>(item->length));
    }
    item->right = item->inkEnd = item->advanceEnd = left + step * static_cast<float>(text.size());
    item->meanGlyphWidth = step;
    item->meanFontSize = 10.0;
    item->empty = text.empty() ? 1 : 0;
    return *item;
}

// Links the items in this order as the page's drawing-order list, prev and lookBack included.
inline void LinkItems(QST::S_FixedPosSize_PageContent& page,
                      const std::vector<QST::S_FixedPosSize_TextItem*>& items) {
    QST::S_FixedPosSize_TextItem* last = nullptr;
    for (QST::S_FixedPosSize_TextItem* item : items) {
        item->prev = item->lookBack = last;
        item->next = nullptr;
        (last != nullptr ? last->next : page.items) = item;
        last = item;
    }
}

// The texts of the page's list that are not empty, in list order.
inline std::vector<std::u16string> VisibleTexts(const QST::S_FixedPosSize_PageContent& page) {
    std::vector<std::u16string> texts;
    for (const QST::S_FixedPosSize_TextItem* item = page.items; item != nullptr;
         item = item->next) {
        if (item->empty == 0) {
            texts.emplace_back(item->Text());
        }
    }
    return texts;
}

} // namespace Vantrel::Testing
