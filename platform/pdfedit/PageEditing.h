#pragma once

#include <memory>
#include <vector>

namespace Vantrel::Platform::PdfEdit {

class PdfEditDocument;

// Changes of a document's page list. Page numbers count from 1; each function checks them and
// throws std::out_of_range for a page that does not exist, before anything is changed. Throws
// what qpdf throws.

// Count blank pages of the size of the page at `position` (or of the last page, or A4 for a
// document without pages), placed so that the first of them gets number `position`.
void InsertBlankPages(PdfEditDocument& document, int position, int count);
void DeletePages(PdfEditDocument& document, int firstPage, int count);
// Moves page `page` so that it gets number `position`.
void MovePage(PdfEditDocument& document, int page, int position);
// Appends copies of the source's pages `pages` (in that order) to the target; the target
// keeps the source's data alive until it goes.
void AppendPageCopies(PdfEditDocument& target,
                      PdfEditDocument& source,
                      const std::vector<int>& pages);

// The largest number of pages one call may add; a bound that does not come from the caller.
inline constexpr int kMaxPagesPerCall = 1'000'000;

} // namespace Vantrel::Platform::PdfEdit
