#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The row-and-column grid of an analysed page (AnalysePage first), for the spreadsheet, HTML,
// presentation, text-method RTF and plain-text writers: numbers rows and columns, builds the
// cells into the page content's result list (by the document's custom Excel grid when it is in
// custom Excel mode with column lines, else automatically), runs the final grid passes and
// records the longest text per column in the bounds table. Returns the first result item, null
// for a page without analysed items. The document may be null.
[[nodiscard]] S_FixedPosSize_TextItem* BuildReadingGrid(S_FixedPosSize_PageContent& pageContent,
                                                        C_Minimal_4_Conversion_Document* document);

} // namespace Vantrel::QST
