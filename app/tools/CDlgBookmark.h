#pragma once

#include "app/tools/BookmarkEdits.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vantrel::QST {

// "Bookmarks": a list of new top-level bookmarks, each added ("New Bookmark", then "Save
// Item"), edited ("Edit Item", then "Save Item", keeping its place) or removed ("Remove",
// "Remove All") before "Apply" hands the list over. Each line has a label, an action type and
// its destination (a page, a web address or a file). Controls are named "ctl<id>".
class CDlgBookmark final : public QDialog {
  public:
    explicit CDlgBookmark(QWidget* parent);

    // The lines in list order (after Apply).
    [[nodiscard]] const std::vector<BookmarkEntry>& Result() const { return result; }

    // What the buttons do, for callers that drive the dialog.
    void NewBookmark();
    void SaveOrEditItem();
    void RemoveSelected();
    void RemoveAll();
    void accept() override;

  private:
    void SetEditState(bool on);
    void UpdateListButtons();
    void OnTypeChanged();
    void OnSelectionChanged();
    void BrowseFile();
    [[nodiscard]] bool SaveItem(int index);
    [[nodiscard]] static QString TypeName(int type);

    QTreeWidget* list;
    QComboBox* typeBox;
    QLineEdit* labelEdit;
    QLineEdit* fileEdit;
    QLineEdit* pageEdit;
    QLineEdit* addressEdit;
    QPushButton* newButton;
    QPushButton* removeButton;
    QPushButton* removeAllButton;
    QPushButton* saveButton;
    QPushButton* browseButton;
    QPushButton* applyButton;
    std::vector<BookmarkEntry> entries; // one per line, in list order
    std::vector<BookmarkEntry> result;
    int nextNumber = 1;
    bool adding = false;
};

} // namespace Vantrel::QST
