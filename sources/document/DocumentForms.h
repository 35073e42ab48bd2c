#pragma once

#include "sources/document/C_Document.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Document;

// Bounds on what one page's form widgets may bring: the widgets read, a text's length in
// UTF-16 units, the options of a choice.
inline constexpr std::size_t kMaxFormWidgetsPerPage = 1000;
inline constexpr std::size_t kMaxFormTextLength = 4096;
inline constexpr std::size_t kMaxFormOptions = 1000;

// The widgets of page `pageNumber` that are shown, in page order, with their fields' values
// as the form holds them and their rectangles in display points. A widget without a rectangle
// of four finite numbers that encloses something, or flagged hidden, is skipped; a push button
// without a caption too. Empty for a page that cannot be read or a document without a form.
[[nodiscard]] std::vector<S_DocumentFormWidget> ReadDocumentFormWidgets(C_PDF_Document& document,
                                                                        std::int32_t pageNumber);

} // namespace Vantrel::QST
