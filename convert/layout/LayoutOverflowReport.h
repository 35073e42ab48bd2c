#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// A table of the layout analysis that a page went past; the page is cut to the table and the
// analysis goes on.
enum class LayoutOverflow {
    Columns, // a column number beyond the bounds table's 1000 columns
    Rows,    // more rows than the bounds table or the page content's line groups hold
};

// The text the user is shown: message 56 for columns; message 25, the page number and message
// 26 for rows.
[[nodiscard]] std::u16string LayoutOverflowText(LayoutOverflow what, std::int32_t pageNumber);

// Shows the text as a warning, or writes it to the log while an unattended conversion runs
// (g_bUnattendedConversion), where nobody would close a message box. Never throws.
void ReportLayoutOverflow(LayoutOverflow what, std::int32_t pageNumber) noexcept;

// Reports an overflow of the page's bounds table once per page: when the table overflowed since
// its last reset and the page has not been told before.
void ReportBoundsOverflowOnce(S_FixedPosSize_PageContent& pageContent, LayoutOverflow what);

// The page number the reports name: the page object's, -1 without one.
[[nodiscard]] std::int32_t ReportedPageNumber(const S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
