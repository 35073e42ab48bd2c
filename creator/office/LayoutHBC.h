#pragma once

#include <string>
#include <string_view>
#include <vector>

// The HBC text of a document from the layout records that the UNO driver writes ("layout"
// request, OfficeDriverScript.h): link rectangles, bookmarks, headings and comments with their
// pages and places in 1/100 mm from the top-left corner of the printed page. The records come
// from the user's document and are taken as hostile: a line that does not parse is skipped,
// counts and texts are bounded. Only http, https, mailto and file addresses become URI
// actions; a link to "#name" goes to the named bookmark (heading "title|outline", or cell of a
// workbook) of the document, and every other link is dropped with a warning. Pure functions.
namespace Vantrel::Office {

struct S_LayoutSwitches {
    bool links = true;
    bool bookmarks = true;
    bool headings = false;
    bool comments = true;
};

struct S_LayoutHBC {
    std::string text; // empty: nothing to carry
    std::vector<std::string> warnings;
};

[[nodiscard]] S_LayoutHBC BuildLayoutHBC(std::string_view records,
                                         const S_LayoutSwitches& switches);

} // namespace Vantrel::Office
