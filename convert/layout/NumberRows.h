#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Numbers the rows: each analysed item's row is one more than the index of its nearest line in
// the line histogram (rows run from 1 at the top of the page; 0 before any analysis), and its
// rowKey is that line's key (-1 without one). Sets rowCount to the highest row and maxTableGroup
// to the highest lineGroup of a table-line item.
void NumberRows(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
