#include "convert/layout/IsItemSplitAtVLine.h"
#include "convert/layout/VLineShift.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/TableGridPasses.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace Vantrel::QST {

namespace {

using Item = S_FixedPosSize_TextItem;

// The grid list as the template passes read it: each item's number test, its neighbours in the
// list and the items of each grid column, in list order.
class C_TemplateColumnsView {
  public:
    C_TemplateColumnsView(const GridItemList& list,
                          bool trailingMinus,
                          NumberConventions conventions)
        : items(list.items) {
        numbers.reserve(items.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            std::u16string text(items[k]->Text());
            std::span<char16_t> units(text.data(), text.size());
            numbers.push_back(ClassifyNumberText(0, units, static_cast<std::int32_t>(text.size()),
                                                 trailingMinus, conventions) == 1);
            byColumn[items[k]->column].push_back(k);
        }
    }

    [[nodiscard]] Item& At(std::size_t k) const { return *items[k]; }
    [[nodiscard]] bool Number(std::size_t k) const { return numbers[k]; }
    // The list neighbour before k lies in column `column` of k's row.
    [[nodiscard]] bool FollowsInColumn(std::size_t k, std::int32_t column) const {
        return k > 0 && items[k - 1]->column == column && items[k - 1]->row == items[k]->row;
    }
    // The items of a column; moves keep the lists current.
    [[nodiscard]] std::vector<std::size_t> Column(std::int32_t column) const {
        const auto found = byColumn.find(column);
        return found == byColumn.end() ? std::vector<std::size_t>{} : found->second;
    }
    void Move(std::size_t k, std::int32_t column) {
        std::vector<std::size_t>& from = byColumn[items[k]->column];
        from.erase(std::remove(from.begin(), from.end(), k), from.end());
        items[k]->column = column;
        std::vector<std::size_t>& to = byColumn[column];
        to.insert(std::upper_bound(to.begin(), to.end(), k), k);
    }
    // The next item of k's row that takes part, or none.
    [[nodiscard]] const Item* NextInRow(std::size_t k) const {
        for (std::size_t n = k + 1; n < items.size(); ++n) {
            if (TakesPart(*items[n])) {
                return items[n]->row == items[k]->row ? items[n] : nullptr;
            }
        }
        return nullptr;
    }

  private:
    const std::vector<Item*>& items;
    std::vector<bool> numbers;
    std::map<std::int32_t, std::vector<std::size_t>> byColumn;
};

// Texts of column j that start within a font size of where the texts of column i start (those
// followed by an item of column j) go to column i. True when one moved.
bool AlignToLeftEdge(C_TemplateColumnsView& view, std::int32_t i) {
    const std::int32_t j = i + 1;
    const std::vector<std::size_t> next = view.Column(j);
    std::vector<std::size_t> references;
    for (const std::size_t k : view.Column(i)) {
        if (TakesPart(view.At(k)) && !view.Number(k) &&
            std::binary_search(next.begin(), next.end(), k + 1)) {
            references.push_back(k);
        }
    }
    if (references.empty()) {
        return false;
    }
    const float a = view.At(references.front()).left;
    const bool aligned = std::all_of(references.begin(), references.end(), [&](std::size_t k) {
        return std::fabs(view.At(k).left - a) <= view.At(k).meanFontSize;
    });
    if (!aligned) {
        return false;
    }
    bool moved = false;
    for (const std::size_t k : next) {
        const Item& item = view.At(k);
        if (TakesPart(item) && !view.Number(k) && item.left - a < item.meanFontSize &&
            !view.FollowsInColumn(k, i)) {
            view.Move(k, i);
            moved = true;
        }
    }
    return moved;
}

// Texts of column j that the line between columns i and j cuts, left-aligned with a cut text of
// column i, go to column i, unless one of them follows an item of column i in its row.
void AlignCutTexts(C_TemplateColumnsView& view,
                   const C_Minimal_4_Conversion_Document& document,
                   std::int32_t i,
                   double line) {
    const std::int32_t j = i + 1;
    for (const std::size_t k : view.Column(i)) {
        const Item& q = view.At(k);
        if (q.isGraphic != 0 || view.Number(k) || !IsItemSplitAtVLine(q, document, line)) {
            continue;
        }
        std::vector<std::size_t> matches;
        bool blocked = false;
        for (const std::size_t m : view.Column(j)) {
            const Item& s = view.At(m);
            if (s.isGraphic != 0 || view.Number(m) ||
                !(std::fabs(q.left - s.left) < s.meanFontSize) ||
                !IsItemSplitAtVLine(s, document, line)) {
                continue;
            }
            matches.push_back(m);
            blocked = blocked || view.FollowsInColumn(m, i);
        }
        if (blocked) {
            continue;
        }
        for (const std::size_t m : matches) {
            view.Move(m, i);
        }
    }
}

} // namespace

void AlignTextColumnsToTemplate(GridItemList& list,
                                const C_Minimal_4_Conversion_Document& document,
                                std::int32_t shift) {
    const ExcelParams& params = document.excelParams;
    C_TemplateColumnsView view(list, document.options.bTrailMinusesExcel,
                               NumberConventionsOf(document.options));
    for (std::int32_t i = 0; i < VLineCount(params); ++i) {
        if (AlignToLeftEdge(view, i)) {
            continue;
        }
        AlignCutTexts(view, document, i, static_cast<double>(VLineAt(params, i, shift)));
    }
}

void MoveAlignedNumbersRight(GridItemList& list, const C_Minimal_4_Conversion_Document& document) {
    C_TemplateColumnsView view(list, document.options.bTrailMinusesExcel,
                               NumberConventionsOf(document.options));
    for (std::int32_t i = 0; i < VLineCount(document.excelParams); ++i) {
        const std::int32_t j = i + 1;
        const std::vector<std::size_t> targets = view.Column(j);
        for (const std::size_t k : view.Column(i)) {
            const Item& q = view.At(k);
            if (!TakesPart(q) || !view.Number(k)) {
                continue;
            }
            const Item* next = view.NextInRow(k);
            if (next != nullptr && next->column <= j) {
                continue;
            }
            const bool alignedRight = std::any_of(targets.begin(), targets.end(), [&](auto m) {
                const Item& s = view.At(m);
                return TakesPart(s) && view.Number(m) &&
                       std::fabs(s.meanFontSize - q.meanFontSize) < 2 &&
                       std::fabs(s.right - q.right) < 0.5 * q.meanFontSize;
            });
            if (alignedRight) {
                view.Move(k, j);
            }
        }
    }
}

} // namespace Vantrel::QST
