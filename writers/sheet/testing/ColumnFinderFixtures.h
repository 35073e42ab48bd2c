#pragma once

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST::Testing {

// One item of a reading grid: its text, grid row and horizontal extent.
struct S_Cell {
    const char16_t* text;
    std::int32_t row;
    float left;
    float right;
};

// A rule drawn on the page: horizontal (a..b at y = c) or vertical (at x = a, from b to c).
struct S_Rule {
    bool vertical;
    double a;
    double b;
    double c;
};

// A letter-sized page object holding the given rules.
class RuledPage final : public C_Minimal_4_Conversion_PageTreeNode_or_Page {
  public:
    explicit RuledPage(const std::vector<S_Rule>& rules) {
        height = 792;
        width = 612;
        S_CapturedRuleTables& tables = CaptureRuleTables();
        for (const S_Rule& rule : rules) {
            if (rule.vertical) {
                tables.vRules[static_cast<std::size_t>(vRuleCount++)] = {rule.b, rule.c, rule.a};
            } else {
                tables.hRules[static_cast<std::size_t>(hRuleCount++)] = {rule.a, rule.b, rule.c};
            }
        }
    }
    ImageRecordPtr GetImage(const S_ImageReference&) override { return NoImageRecord(); }
};

// The baseline of a grid row: rows 14 units apart, items 9 units high in a 10-unit font.
inline float Baseline(std::int32_t row) {
    return static_cast<float>(100 + 14 * row);
}

// The cells as the page content's result list of selected items, in the given order, with
// their columns counted along each row.
inline void MakeGrid(S_FixedPosSize_PageContent& content, const std::vector<S_Cell>& cells) {
    S_FixedPosSize_TextItem* previous = nullptr;
    std::int32_t column = 0;
    std::int32_t row = 0;
    for (const S_Cell& cell : cells) {
        column = cell.row == row ? column + 1 : 1;
        row = cell.row;
        const float baseline = Baseline(cell.row);
        S_FixedPosSize_TextItem* item =
            content.NewItem(cell.left, baseline, cell.right, baseline - 9.0F);
        for (const char16_t* c = cell.text; *c != 0; ++c) {
            item->AppendCharacter(*c, 1, cell.left);
        }
        item->empty = item->length == 0 ? 1 : 0;
        item->selected = 1;
        item->row = cell.row;
        item->column = column;
        item->rowKey = static_cast<std::int32_t>(baseline);
        item->meanFontSize = 10.0;
        item->meanGlyphWidth = 5.0F;
        item->prev = previous;
        if (previous != nullptr) {
            previous->next = item;
        } else {
            content.result = item;
        }
        previous = item;
    }
}

} // namespace Vantrel::QST::Testing
