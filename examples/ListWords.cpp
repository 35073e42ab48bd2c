// Lists the words of a page with their boxes, then the document's outline.
//
//   example-list-words FILE PAGE
//
// Boxes are "left top right bottom" in points on the page as shown (its rotation applied,
// origin top-left, y down): the coordinates a viewer draws a selection in. Each outline entry
// prints with its depth, its title and where it leads.
#include "sources/document/C_Document.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using Vantrel::QST::DocumentActionKind;
using Vantrel::QST::S_DocumentOutlineEntry;

std::string Target(const S_DocumentOutlineEntry& entry) {
    switch (entry.action) {
    case DocumentActionKind::GoTo:
        return "page " + std::to_string(entry.target.pageNumber);
    case DocumentActionKind::Uri:
    case DocumentActionKind::GoToRemote:
    case DocumentActionKind::Launch:
        return entry.uri;
    default:
        return "";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::int32_t page = 0;
    const std::string_view pageText = argc == 3 ? argv[2] : "";
    const auto [end, error] =
        std::from_chars(pageText.data(), pageText.data() + pageText.size(), page);
    if (argc != 3 || error != std::errc{} || end != pageText.data() + pageText.size()) {
        std::cerr << "usage: example-list-words FILE PAGE\n";
        return 2;
    }
    try {
        const auto document = Vantrel::QST::C_Document::Open(argv[1]);
        for (const auto& word : document->Words(page)) {
            std::cout << word.text << ' ' << word.box.left << ' ' << word.box.top << ' '
                      << word.box.right << ' ' << word.box.bottom << '\n';
        }
        for (const auto& entry : document->Outline()) {
            std::cout << "outline " << std::string(static_cast<std::size_t>(entry.depth) * 2, ' ')
                      << entry.title << " -> " << Target(entry) << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}
