#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;

// Numbers the columns of the analysed items (rows must be numbered): with a document in custom
// Excel mode and column lines (KVLines at least 1), by the user's column lines; otherwise
// text-line items by their order in their row (1, 2, 3 in drawing order) and table-line items by
// the nearest column boundary of their group to their centre (a number only at boundaries that
// carry numbers). Sets columnCount to the highest column. The document may be null; its
// crossCounts count the items that cross a column line.
void NumberColumns(S_FixedPosSize_PageContent& pageContent,
                   C_Minimal_4_Conversion_Document* document);

// Whether the document's custom Excel grid (its column lines) numbers the columns and builds the
// cells.
[[nodiscard]] bool UsesTemplateGrid(const C_Minimal_4_Conversion_Document* document);

} // namespace Vantrel::QST
