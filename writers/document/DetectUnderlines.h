#pragma once

#include "writers/document/C_VectorShapeWriter.h"

#include <cstddef>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class IFontTable;
class S_FixedPosSize_TextItem;

// Finds the page's horizontal rules (long and short) that underline text: for each rule, the first
// text item of the list from `first` (at most `budget` items) whose baseline lies within 3.5 points
// of the rule and whose box, widened by 5 points on each side, holds the rule across. Its
// characters whose centres lie between the rule's ends take the underlined variant of their font
// (so the text is written underlined) and the rule is returned, for the drawing to leave out. Only
// the first matching item changes per rule. Nothing for a page whose rules were never captured.
[[nodiscard]] std::vector<S_ConsumedLine>
DetectUnderlines(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                 S_FixedPosSize_TextItem* first,
                 std::size_t budget,
                 IFontTable& fonts);

} // namespace Vantrel::QST
