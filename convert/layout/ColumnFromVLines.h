#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The 0-based column of an item between the document's custom vertical lines; `baseline` is the
// item's truncated baseline (page units). The caller adds 1. Column k lies between lines k and
// k + 1; items left of the first line are in column 0, items right of the last in the last. An
// item that crosses its column's right line inside the lines' band is counted in the document's
// crossCounts (which is why the document is not const) and may move to the next column. 0
// without lines.
[[nodiscard]] std::int32_t ColumnFromVLines(C_Minimal_4_Conversion_Document& document,
                                            const S_FixedPosSize_PageContent& pageContent,
                                            const S_FixedPosSize_TextItem& item,
                                            std::int32_t baseline);

} // namespace Vantrel::QST
