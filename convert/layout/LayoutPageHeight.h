#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The page height (page units) from which the analysis measures its bottom bands: the page's
// layout height when a source set one, else the height of the page as it is shown (its width
// when it is turned a quarter). Nothing sets the layout height yet, and without this fallback
// footers and the bottom of the page would never be recognised by position.
[[nodiscard]] double LayoutPageHeight(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

} // namespace Vantrel::QST
