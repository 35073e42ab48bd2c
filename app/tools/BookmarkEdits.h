#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// One new top-level bookmark: 0 go to a page, 1 open a web address, 2 open a file.
struct BookmarkEntry {
    int type = 0;
    std::u16string label;
    std::u16string target; // the address (1) or the file (2)
    std::u16string page;   // the page as typed (0)
};

// Adds the bookmarks in order to document `id`; each one the library refuses or whose page is
// not in the document is told in `messages` ("Create Bookmark %s failed!", "Can't create %s:
// Destinate page %d is invalid!") and left out; the others are made.
void AddBookmarks(Platform::PdfEdit::PdfEditLibrary& library,
                  int id,
                  const std::vector<BookmarkEntry>& entries,
                  std::vector<std::u16string>& messages);

// The page number of a typed page: its leading decimal digits (0 without any; bounded).
[[nodiscard]] int LeadingPageNumber(std::u16string_view text);

// The name an attachment is stored under: the file's name without any folder (neither "/" nor
// "\\" survives), never empty.
[[nodiscard]] std::u16string AttachmentName(const std::filesystem::path& file);
// A typed attachment name without folders and the spaces around it; empty when nothing is left.
[[nodiscard]] std::u16string TypedAttachmentName(std::u16string_view typed);

// The id in document `id` of the bookmark the panel shows at `path` (its index among its
// siblings at each level, from the top) with `title` (UTF-8, control characters shown as
// spaces); 0 when the document no longer has that bookmark there.
[[nodiscard]] int FindShownOutline(Platform::PdfEdit::PdfEditLibrary& library,
                                   int id,
                                   const std::vector<std::size_t>& path,
                                   const std::string& title);

} // namespace Vantrel::QST
