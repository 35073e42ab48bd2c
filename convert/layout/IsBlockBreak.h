#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Whether `item` cannot continue the text of `other` in a flow column: it stands beside it on
// an overlapping line of an earlier row, or one of the two is more than twice the size of the
// other and they share a line (a heading, a raised initial). A superscript or note mark just
// before `item` never breaks.
[[nodiscard]] bool IsBlockBreak(const S_FixedPosSize_TextItem& item,
                                const S_FixedPosSize_TextItem& other);

} // namespace Vantrel::QST
