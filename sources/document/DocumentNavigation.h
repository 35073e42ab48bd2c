#pragma once

#include "sources/document/C_Document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Document;
struct S_PDF_Action;
struct S_PDF_Destination;

// The outline of a PDF document with each entry's target: the page its destination names
// (found in the page tree, which must be read in full) and the point it shows, mapped through
// the target page's geometry into display points.
[[nodiscard]] std::vector<S_DocumentOutlineEntry> ReadDocumentOutline(C_PDF_Document& document);

// The Link annotations of page `pageNumber`, their rectangles mapped from user space into the
// page's display points (so a page with /Rotate 90 gives the rectangles where its glyphs are).
// Empty for a page that cannot be read.
[[nodiscard]] std::vector<S_DocumentLink> ReadDocumentLinks(C_PDF_Document& document,
                                                            std::int32_t pageNumber);

// UTF-16 as UTF-8 for one line of text: control characters become spaces.
[[nodiscard]] std::string LineText(std::u16string_view text);

} // namespace Vantrel::QST
