#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Doc;
class C_PDF_View;

// The open documents in the order they were opened, with the view that shows each: the Window
// menu's entries 200 upwards activate them by position, and the footer's page and zoom boxes
// are enabled while the list is not empty. The list owns nothing. One per process; one thread.
class OpenDocumentList {
  public:
    static OpenDocumentList& Instance();

    void RegisterOpenDocument(C_PDF_View& view);
    // Found by identity only; a view that is not listed is ignored.
    void UnregisterOpenDocument(const C_PDF_View* view);
    [[nodiscard]] std::size_t Count() const { return views.size(); }
    [[nodiscard]] const std::vector<C_PDF_View*>& Views() const { return views; }

    // Window-list command `id` (200 + position): brings that document's tab forward; ids
    // outside the list do nothing. True when a tab was activated.
    bool ActivateOpenDocument(std::uint32_t id);
    // Enables the footer's page and zoom boxes while a document is open and empties the
    // footer when none is; rebuilds the Window menu's document entries.
    void UpdateOpenDocumentControls();

  private:
    void RebuildWindowMenu();
    std::vector<C_PDF_View*> views;
};

} // namespace Vantrel::QST
