#pragma once

#include <functional>
#include <string>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

class C_PDF_Doc;
class C_PDF_View;

// One edit of a document's PDF in the editing library: given the library and the document's
// id there, it gives the reason it failed or an empty text.
using DocumentEdit = std::function<std::u16string(Platform::PdfEdit::PdfEditLibrary&, int)>;

// Runs the edit on the document and, when it succeeds, saves the next snapshot and reads the
// document again from it. When the edit or the snapshot fails, the library's document is read
// back from the current snapshot, so the document and the ring stay as they were. A document
// without snapshots is refused.
struct S_EditResult {
    bool done = false;
    std::u16string reason; // what to tell when not done (empty: the document told it already)
};
[[nodiscard]] S_EditResult ApplyDocumentEdit(C_PDF_Doc& doc, const DocumentEdit& edit);

// After an edit, Undo or Redo: the view shows the document read again (the same page where it
// still exists), the footer its page count, the bookmarks and attachments panels (when made)
// its outline and attachments.
void FollowDocument(C_PDF_View& view);

} // namespace Vantrel::QST
