#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Raises, for each analysed result item, the bounds table's longest-text cell of its column to
// its length (characters); never lowers a cell, so the longest text over the pages converted so
// far stays. Columns beyond 999 are not stored, and the page reports once that it went past the
// table.
void RecordColumnTextLengths(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
