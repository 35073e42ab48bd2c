#include "convert/layout/CutAtVLines.h"

#include "convert/layout/IsItemSplitAtVLine.h"
#include "convert/layout/ItemReadsAsNumber.h"
#include "convert/layout/ResultList.h"
#include "convert/layout/VLineShift.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/WordGapAt.h"

#include <algorithm>
#include <cstdlib>

namespace Vantrel::QST {

namespace {

// The item to look at next and the line it must not be cut at again.
struct S_NextCut {
    S_FixedPosSize_TextItem* item = nullptr;
    std::int32_t skipLine = -1;
};

class C_LineCutter {
  public:
    C_LineCutter(S_FixedPosSize_PageContent& pageContent,
                 const C_Minimal_4_Conversion_Document& document,
                 std::int32_t shift)
        : pageContent(pageContent), document(document), shift(shift),
          lineCount(VLineCount(document.excelParams)) {}

    S_NextCut Visit(S_FixedPosSize_TextItem& m, std::int32_t skipLine);

  private:
    bool Cut(S_FixedPosSize_TextItem& m, double x);
    void AbsorbNextOfCell(S_FixedPosSize_TextItem& item, bool atOrBefore);
    bool MoveNumberRight(S_FixedPosSize_TextItem& m, double line);

    S_FixedPosSize_PageContent& pageContent;
    const C_Minimal_4_Conversion_Document& document;
    std::int32_t shift;
    std::int32_t lineCount;
};

bool C_LineCutter::Cut(S_FixedPosSize_TextItem& m, double x) {
    auto at = static_cast<float>(x);
    if (g_iVLinesSplit < 2) {
        const std::int32_t gap = m.length >= 3 ? WordGapAt(m, at) : 0;
        if (std::abs(std::int64_t{gap}) <= document.excelParams.iKSpacesToCutTokens) {
            return false;
        }
    }
    return SplitTextItemAt(pageContent, m, at);
}

// The item after `item` joins it when it lies in the same row and in its column (or, after a
// cut, in a column up to it, whose number `item` then takes).
void C_LineCutter::AbsorbNextOfCell(S_FixedPosSize_TextItem& item, bool atOrBefore) {
    S_FixedPosSize_TextItem* const after = item.next;
    if (after == nullptr || after->row != item.row) {
        return;
    }
    if (atOrBefore ? after->column > item.column : after->column != item.column) {
        return;
    }
    item.column = after->column;
    MergeTextItems(item, *after, -1);
    DeleteResultItem(pageContent, *after);
}

bool C_LineCutter::MoveNumberRight(S_FixedPosSize_TextItem& m, double line) {
    if (!(line - m.left < m.right - line)) {
        return false;
    }
    if (!(line < m.left) && !ItemReadsAsNumber(m, document.options)) {
        return false;
    }
    ++m.column;
    AbsorbNextOfCell(m, false);
    return true;
}

S_NextCut C_LineCutter::Visit(S_FixedPosSize_TextItem& m, std::int32_t skipLine) {
    for (std::int32_t i = 0; i < lineCount; ++i) {
        if (i == skipLine) {
            continue;
        }
        const auto x = static_cast<double>(VLineAt(document.excelParams, i, shift));
        if (!IsItemSplitAtVLine(m, document, x)) {
            continue;
        }
        if (Cut(m, x)) {
            S_FixedPosSize_TextItem& part = *m.next;
            part.column = std::max(m.column, i) + 1;
            AbsorbNextOfCell(part, true);
            return {&part, i};
        }
        if (i == m.column && MoveNumberRight(m, x)) {
            ++i; // the next line is not tried for the moved item
        }
    }
    return {m.next, -1};
}

} // namespace

void CutAtVLines(S_FixedPosSize_PageContent& pageContent,
                 const C_Minimal_4_Conversion_Document& document,
                 std::int32_t shift) {
    if (g_iVLinesSplit == 0) {
        return;
    }
    C_LineCutter cutter(pageContent, document, shift);
    S_NextCut next{pageContent.result, -1};
    // A part cut off at a line starts right of it and can only be cut again at a line further
    // right, so every item is visited at most once per line and once more; the bound also
    // guards a damaged list.
    const auto lines = static_cast<std::size_t>(VLineCount(document.excelParams));
    for (std::size_t left = (pageContent.ItemCount() + 1) * (lines + 2);
         next.item != nullptr && left > 0; --left) {
        if (next.item->isGraphic != 0) {
            next = {next.item->next, -1};
            continue;
        }
        next = cutter.Visit(*next.item, next.skipLine);
    }
}

} // namespace Vantrel::QST
