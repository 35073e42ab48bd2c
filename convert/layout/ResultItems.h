#pragma once

#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The items of the page content's result list in list order (at most as many as the page content
// holds, so a damaged cyclic list ends).
[[nodiscard]] std::vector<S_FixedPosSize_TextItem*>
ResultItems(const S_FixedPosSize_PageContent& pageContent);

// The analysed items among them.
[[nodiscard]] std::vector<S_FixedPosSize_TextItem*>
AnalysedResultItems(const S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
