#pragma once

#include "writers/sheet/HtmlVectorScript.h"

#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The page's recorded vector paths as the HTML writer's records (page units to twips), oldest
// first; the page's path list is emptied, as the writer's path reader promises. The request's
// default path reader.
[[nodiscard]] std::vector<S_HtmlPathRecord>
TakeHtmlPathRecords(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

} // namespace Vantrel::QST
