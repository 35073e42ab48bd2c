#pragma once

#include "app/shell/C_SidePanel.h"
#include "sources/document/C_Document.h"

#include <optional>
#include <string>
#include <vector>

class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

class C_PDF_Doc;
class C_QST_Frame;

// A bookmark chosen in the panel: where it stands in the outline (its index among its
// siblings at each level, from the top level down) and its title as shown (UTF-8).
struct S_ChosenBookmark {
    std::vector<std::size_t> path;
    std::string title;
};

// The bookmarks side panel: the active document's outline as a tree under the document's file
// path; selecting a bookmark carries out its action in the active view. The panel keeps the
// outline entries of the document it was last filled with, the tree items holding their
// indexes (the root holds none). The tree fills lazily: the root's own children are made at
// once, in one call, and every other entry's children when it is first expanded, so a large
// outline opens without making an item per entry. One thread.
class CBookmarksViewDlgBar : public C_SidePanel {
  public:
    static constexpr int kTreeId = 1964;

    explicit CBookmarksViewDlgBar(QWidget* parent);

    // Nothing for a null document or one without its source. Otherwise the tree is made
    // again: the root item with the document's current file, then (a picture document has
    // none) the outline's top entries below it in outline order, and the root expanded.
    void FillTree(C_PDF_Doc* document);
    // Fills the tree from entries in outline order (their depths give the nesting).
    void FillTreeFrom(const QString& rootText, std::vector<S_DocumentOutlineEntry> outline);

    [[nodiscard]] QTreeWidget& Tree() const { return *tree; }
    // The document the tree was last filled from (null when none or another was closed).
    [[nodiscard]] C_PDF_Doc* ShownDocument() const { return shown; }
    // The selected bookmark; none when nothing or the root is selected.
    [[nodiscard]] std::optional<S_ChosenBookmark> ChosenBookmark() const;
    // The tree's context menu: the frame's commands that rename (F2) and delete (Delete) the
    // selected bookmark, their states from the router.
    void AddEditActions(Ui::CommandBinder& binder);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetUpControls() override;
    void PlaceTree();
    void OnSelectionChanged();
    void IndexChildren();
    void AddChildItems(QTreeWidgetItem& parent, std::size_t node);

    QTreeWidget* tree = nullptr;
    C_PDF_Doc* shown = nullptr;
    std::vector<S_DocumentOutlineEntry> entries;
    // The children of node n (0 the root, entry i is node i + 1) are
    // childNodes[childStart[n] .. childStart[n + 1]).
    std::vector<std::size_t> childStart;
    std::vector<std::size_t> childNodes;
};

// Puts the bookmarks panel into the frame's panel set (made when first shown), refills it
// when another document window becomes active, and handles "Show Bookmarks".
void InstallBookmarksPanel(C_QST_Frame& frame);

} // namespace Vantrel::QST
