#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// The passes that tidy the grid of a built result list.

// Closes the gaps left by rows without an analysed result item; rowCount keeps its value.
void RemoveEmptyRows(S_FixedPosSize_PageContent& pageContent);
// Moves overlapping columns of each table or text run together when no row holds both.
void MergeOverlappingColumnsInRuns(S_FixedPosSize_PageContent& pageContent);
// Closes the gaps left by columns without an item, per table group.
void RemoveEmptyColumns(S_FixedPosSize_PageContent& pageContent);
// Gives every text-line result item its paragraph alignment (paraAlign).
void ClassifyParagraphAlignment(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
