#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The flow layout of an analysed page (AnalysePage first), for the layout-preserving document
// writer: numbers rows and the automatic columns, orders each row's columns left to right,
// builds the cells into the result list, finds headers and footers when `headerFooter` is set,
// groups the rows into multi-column flow sections (using the page object's rules; `page` may be
// null) and classifies paragraph alignment. Returns the first result item, null for a page
// without analysed items.
[[nodiscard]] S_FixedPosSize_TextItem*
BuildFlowLayout(S_FixedPosSize_PageContent& pageContent,
                const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                bool headerFooter);

} // namespace Vantrel::QST
