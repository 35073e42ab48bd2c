#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// For the flow layout: marks the result items in the page's header and footer bands
// (headerFooter 1 and 2) and takes them out of the body (selected 0, closed 1). Does nothing
// unless the options ask for a header or footer (bHeader, bFooter) with a band (iHeader,
// iFooter, page units, above 0). A header lies above iHeader + 12, a footer below the page
// height - iFooter - 12, and both need a font size below iMaxHeadFootFontSz; once an item of row
// r is a header every later item of a row up to r is one too, likewise for footers from the
// lowest footer row down. The page height is the page object's layout height when it has one,
// else its height as shown (width for a quarter-turned page); without a page object footers are
// found by row alone.
void DetectHeadersFooters(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
