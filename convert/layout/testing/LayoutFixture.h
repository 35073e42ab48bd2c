#pragma once

#include "common/Log.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TestPage.h"
#include "convert/model/testing/TextItemFixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Testing {

// An analysed item (selected, not a picture) of the page content in the given cell, `text` one
// glyph every 5 units from `left`, 10 units high and of size 10.
inline QST::S_FixedPosSize_TextItem& AddCellItem(QST::S_FixedPosSize_PageContent& page,
                                                 std::u16string_view text,
                                                 float left,
                                                 std::int32_t row,
                                                 std::int32_t column,
                                                 float baseline = 100.0F) {
    QST::S_FixedPosSize_TextItem& item = AddItem(page, text, left, baseline);
    item.selected = 1;
    item.row = row;
    item.column = column;
    item.lineGroup = 0;
    return item;
}

// The texts of the page content's result list, in list order (empty items included).
inline std::vector<std::u16string> ResultTexts(const QST::S_FixedPosSize_PageContent& page) {
    std::vector<std::u16string> texts;
    for (const QST::S_FixedPosSize_TextItem* item = page.result; item != nullptr;
         item = item->next) {
        texts.emplace_back(item->Text());
    }
    return texts;
}

// One item of a synthetic page: its text starts at `left` on `baseline`, a glyph every 5 units.
struct ItemSpec {
    std::u16string_view text;
    float left;
    float baseline;
};

// Adds the items, selected as the selection manager marks them, and links them in this order as
// the page's drawing-order list.
inline std::vector<QST::S_FixedPosSize_TextItem*>
AddSelectedItems(QST::S_FixedPosSize_PageContent& page, const std::vector<ItemSpec>& specs) {
    std::vector<QST::S_FixedPosSize_TextItem*> made;
    for (const ItemSpec& spec : specs) {
        QST::S_FixedPosSize_TextItem& item = AddItem(page, spec.text, spec.left, spec.baseline);
        item.selected = 1;
        made.push_back(&item);
    }
    LinkItems(page, made);
    return made;
}

// Rows of a table: one item per cell text, cells at the given lefts, rows `pitch` apart from
// `firstBaseline`.
inline std::vector<ItemSpec> TableRows(const std::vector<std::vector<std::u16string_view>>& rows,
                                       const std::vector<float>& lefts,
                                       float firstBaseline,
                                       float pitch = 12.0F) {
    std::vector<ItemSpec> specs;
    float baseline = firstBaseline;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size() && c < lefts.size(); ++c) {
            specs.push_back({row[c], lefts[c], baseline});
        }
        baseline += pitch;
    }
    return specs;
}

// A log sink that keeps every line, installed for its lifetime.
class ScopedLogRecorder final : public Vantrel::Common::ILogSink {
  public:
    ScopedLogRecorder() { Vantrel::Common::SetLogSink(this); }
    ~ScopedLogRecorder() override { Vantrel::Common::SetLogSink(nullptr); }
    ScopedLogRecorder(const ScopedLogRecorder&) = delete;
    ScopedLogRecorder& operator=(const ScopedLogRecorder&) = delete;
    void Write(Vantrel::Common::LogLevel /*level*/, std::string_view text) noexcept override {
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Links the items, in this order, as the page content's result list.
inline void LinkResult(QST::S_FixedPosSize_PageContent& page,
                       const std::vector<QST::S_FixedPosSize_TextItem*>& items) {
    QST::S_FixedPosSize_TextItem* last = nullptr;
    for (QST::S_FixedPosSize_TextItem* item : items) {
        item->prev = last;
        item->next = nullptr;
        (last != nullptr ? last->next : page.result) = item;
        last = item;
    }
}

} // namespace Vantrel::Testing
