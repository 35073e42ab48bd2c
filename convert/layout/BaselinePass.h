#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// The first half of a page's layout analysis: sorts the analysed items into lines (the line
// histogram, which becomes the page content's line tree), decides for each line whether it is
// running text or a table line, cuts the lines into groups, finds running text inside table
// groups, classifies the alignment of numbers and counts the table-line items into their
// groups' alignment histograms. Writes textLine, lineGroup, runningText, alignKind (and inkEnd
// of narrow running-text items). Expects ResetColumnHistograms to have run. A page with more
// table groups than the page content's column-tree table leaves the rest without columns and
// reports it once.
void BaselinePass(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
