#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// Groups blocks of result rows whose text stands in two or more newspaper columns into flow
// sections, recording each section's column positions in the page content and reordering the
// block's items column by column. Does nothing without a page. One thread.
void FlowGrouping(S_FixedPosSize_PageContent& pageContent,
                  const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

} // namespace Vantrel::QST
