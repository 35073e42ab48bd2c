#include "tools/qst-probe/ProbeLayoutLines.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeItemLine.h"

#include <algorithm>
#include <vector>

namespace Vantrel::Probe {

namespace {

// The visible items of the result list in order; the item count bounds the walk.
std::vector<const QST::S_FixedPosSize_TextItem*>
ResultItems(const QST::S_FixedPosSize_PageContent& content) {
    std::vector<const QST::S_FixedPosSize_TextItem*> items;
    std::size_t budget = content.ItemCount();
    for (const QST::S_FixedPosSize_TextItem* item = content.result; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty == 0) {
            items.push_back(item);
        }
    }
    return items;
}

std::string CellText(const QST::S_FixedPosSize_TextItem& item) {
    std::u16string text(item.Text());
    std::replace_if(
        text.begin(), text.end(), [](char16_t c) { return c < u' ' || c == u'\x7F'; }, u' ');
    return Platform::Utf16ToUtf8(text);
}

// Columns beyond this many cells of one row are written after the last one instead of at their
// own place, so a huge column number cannot make a huge line.
constexpr std::int32_t kMaxPaddedColumns = 10000;

} // namespace

std::string FlowLines(const QST::S_FixedPosSize_PageContent& content) {
    std::string lines;
    for (const QST::S_FixedPosSize_TextItem* item : ResultItems(content)) {
        lines += std::to_string(item->section) + '\t' + std::to_string(item->flowColumn) + '\t';
        lines += item->isGraphic != 0 ? std::string("picture") : QuotedText(item->Text());
        lines += '\n';
    }
    return lines;
}

std::string GridLines(const QST::S_FixedPosSize_PageContent& content) {
    std::string lines;
    bool rowOpen = false;
    std::int32_t row = 0;
    std::int32_t position = 0; // column of the last cell written in the open row
    std::int32_t tabs = 0;     // separators written in the open row
    for (const QST::S_FixedPosSize_TextItem* item : ResultItems(content)) {
        if (item->isGraphic != 0) {
            continue;
        }
        if (rowOpen && item->row != row) {
            lines += '\n';
            rowOpen = false;
        }
        if (!rowOpen) {
            rowOpen = true;
            row = item->row;
            position = tabs = 0;
        }
        position = std::max(std::min(item->column, kMaxPaddedColumns), position + 1);
        for (; tabs < position - 1; ++tabs) {
            lines += '\t';
        }
        lines += CellText(*item);
    }
    if (rowOpen) {
        lines += '\n';
    }
    return lines;
}

} // namespace Vantrel::Probe
