#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class C_XPS_Document;

// A box on a page in page points, y down from the page's top-left corner.
struct S_XPS_Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A hyperlink of a page: the box of what one element (a path or a glyph run, or one inside a
// canvas) drew, and the NavigateUri it carries or takes from its canvas, as written.
struct S_XPS_Link {
    S_XPS_Box box;
    std::string uri;
};

// A named element of a page (a link target): the box of everything drawn inside it.
struct S_XPS_Anchor {
    std::string name;
    S_XPS_Box box;
};

// What a drawn page's elements lead to and are named, in page order.
struct S_XPS_PageNavigation {
    std::vector<S_XPS_Link> links;
    std::vector<S_XPS_Anchor> anchors;
};

// One entry of the document's outline (its DocumentStructure part), in document order: the
// Description (UTF-8), the OutlineLevel (1 for the top level) and the OutlineTarget as written,
// read inside the part `basePart` (the DocumentStructure part).
struct S_XPS_OutlineEntry {
    std::string title;
    std::int32_t level = 1;
    std::string target;
    std::string basePart;
};

// Where a link or outline target leads.
enum class XpsTargetKind {
    None,      // nothing (an empty target)
    Page,      // a page of this document (page: from 1; 0 when the name is not found)
    Web,       // an address with a scheme (http:, mailto:, ...), uri as written
    OtherFile, // a part or file outside this document, uri as written
};

struct S_XPS_Target {
    XpsTargetKind kind = XpsTargetKind::None;
    std::int32_t page = 0;
    std::string name; // the fragment that named the place, for a Page target
    std::string uri;
};

// The entries of the outline of the document's DocumentStructure part (the FixedDocument's
// relationship of that type); empty when there is none. A part that cannot be read gives no
// entries, never an error: an outline is an aid, not the document. At most `maxEntries`.
[[nodiscard]] std::vector<S_XPS_OutlineEntry> ReadXpsOutline(const C_XPS_Document& document,
                                                             std::size_t maxEntries = 100000);

// What `uri`, read inside `basePart`, leads to in the document: "#Name" and "Part#Name" with
// the part the document, its sequence or one of its pages lead to a page (by the document's
// link targets, a page number for a fragment of digits, or the page part itself); an address
// with a scheme is a web target; any other part or file is another file.
[[nodiscard]] S_XPS_Target
ResolveXpsTarget(const C_XPS_Document& document, std::string_view basePart, std::string_view uri);

} // namespace Vantrel::QST
