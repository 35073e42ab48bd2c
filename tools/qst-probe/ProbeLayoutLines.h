#pragma once

#include <string>

namespace Vantrel::QST {
class S_FixedPosSize_PageContent;
} // namespace Vantrel::QST

namespace Vantrel::Probe {

// The layout verb's output for one analysed page, from the page content's result list (hidden
// items left out), each line ending in "\n".

// The flow layout in reading order, one line per item: SECTION<TAB>COLUMN<TAB>"TEXT", with the
// item's flow section (0 outside every section), its column within the section (from 1) and
// its text quoted as the items verb quotes it (QuotedText); a picture prints `picture` in place
// of the text.
[[nodiscard]] std::string FlowLines(const QST::S_FixedPosSize_PageContent& content);

// The reading grid, one line per row: the row's cells in column order separated by tabs, a
// column without an item leaving an empty cell. Cell text is UTF-8 with tabs, line breaks and
// other control characters turned into blanks, so each cell stays one field; pictures are left
// out.
[[nodiscard]] std::string GridLines(const QST::S_FixedPosSize_PageContent& content);

} // namespace Vantrel::Probe
