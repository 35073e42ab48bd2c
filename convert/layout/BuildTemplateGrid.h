#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The cell builder of a custom Excel conversion: columns come from the document's vertical lines.
// Returns the new head of the result list, or null when the page yields none.
[[nodiscard]] S_FixedPosSize_TextItem* BuildTemplateGrid(S_FixedPosSize_PageContent& pageContent,
                                                         C_Minimal_4_Conversion_Document& document);

} // namespace Vantrel::QST
