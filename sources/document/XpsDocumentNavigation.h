#pragma once

#include "sources/document/C_Document.h"
#include "sources/xps/XpsNavigation.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vantrel::QST {

class C_XPS_ConversionSource;

// The outline and links of an XPS document in the document object's terms: links with the
// boxes of what their elements drew, outline entries and links with the page their target
// names and, for a named element, its top-left corner as the position. XPS pages are not
// turned, so page points are display points. A page's links and names are read by drawing it
// once (on a capture-only context) and kept. Borrows the source; one thread.
class C_XpsDocumentNavigation {
  public:
    explicit C_XpsDocumentNavigation(C_XPS_ConversionSource& source) : source(source) {}

    [[nodiscard]] std::vector<S_DocumentOutlineEntry> Outline();
    [[nodiscard]] std::vector<S_DocumentLink> Links(std::int32_t pageNumber);

  private:
    struct S_Action {
        DocumentActionKind kind = DocumentActionKind::None;
        S_DocumentTarget target;
        std::string uri;
    };
    [[nodiscard]] S_Action ActionOf(std::string_view basePart, std::string_view uri);
    [[nodiscard]] const S_XPS_PageNavigation& PageNavigation(std::int32_t pageNumber);

    C_XPS_ConversionSource& source;
    std::map<std::int32_t, S_XPS_PageNavigation> pages;
};

} // namespace Vantrel::QST
