#pragma once

#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// A maximal run of consecutive result items of one line group and one kind: analysed text-line
// items (a paragraph block), or analysed table-line items that are not running text (a table).
// Other items (pictures, unselected items, running text inside a table) belong to no run.
using ResultRun = std::vector<S_FixedPosSize_TextItem*>;

// The runs of the page content's result list, in list order. With textLinesOnly, only the runs
// of text-line items.
[[nodiscard]] std::vector<ResultRun> ResultRuns(const S_FixedPosSize_PageContent& pageContent,
                                                bool textLinesOnly);

} // namespace Vantrel::QST
