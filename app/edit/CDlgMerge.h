#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace Vantrel::QST {

// "Merge PDF Files": the open documents (by their names: a path, or the title of an untitled
// document), the list to merge in the order the user arranges (a document may be added more
// than once), and the file to save the merge as (empty: the merge opens untitled). OK needs
// two entries. Controls are named "ctl<id>". One thread.
class CDlgMerge final : public QDialog {
  public:
    CDlgMerge(QWidget* parent, const QStringList& openNames);

    // After OK: the names to merge, in order, and the target (NormaliseTargetPath).
    [[nodiscard]] const QStringList& NamesOut() const { return namesOut; }
    [[nodiscard]] const std::filesystem::path& Target() const { return target; }

    // The list's buttons, as the user presses them.
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int step);
    void SelectOpen(int row);
    void SelectMerge(int row);
    void SetTargetText(const QString& text);

    void accept() override;

  private:
    void UpdateButtons();
    void Browse();

    QListWidget* opened;
    QListWidget* merge;
    QLineEdit* targetEdit;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* up;
    QPushButton* down;
    QPushButton* ok;
    QStringList namesOut;
    std::filesystem::path target;
};

// The merge's target from what the user typed: empty stays empty (the merge opens untitled);
// ".pdf" is added unless the name ends in it (any case); a bare name goes into the folder of
// the first document to merge that has one, else into `fallbackFolder`. Pure.
[[nodiscard]] std::filesystem::path NormaliseTargetPath(
    const QString& typed, const QStringList& namesOut, const std::filesystem::path& fallbackFolder);

} // namespace Vantrel::QST
