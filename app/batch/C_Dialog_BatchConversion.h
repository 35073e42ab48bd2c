#pragma once

#include "writers/batch/BatchFileList.h"

#include <QDialog>
#include <QString>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Vantrel::QST {

struct S_BatchKind;

// What the batch dialog remembers from one batch run to the next while the program runs
// (never saved): the output folder chosen last and the kind chosen at the end of the last run.
struct S_BatchChoices {
    std::filesystem::path outputFolder;
    int kindIndex = 0;
    bool replaceExisting = false;
};
[[nodiscard]] S_BatchChoices& BatchChoices();

// The modal "Batch Conversion" dialog: the files (added with "Add files..." or dropped on the
// dialog, listed sorted by their full paths, each once), the output folder chosen with
// "Browse...", the output kind, whether existing files are replaced, and the six characters to
// type before "Convert" starts the batch. Convert is enabled only with files, a folder and six
// characters typed; a wrong code (compared without case) is told and a new code shown. After
// OK the caller runs the batch on Files() with Settings(). One thread.
class C_Dialog_BatchConversion final : public QDialog {
  public:
    explicit C_Dialog_BatchConversion(QWidget* parent = nullptr);

    // Adds files as Add files and a drop do; returns how many were new.
    int AddFiles(const QStringList& paths);
    void RemoveSelected();
    void SetOutputFolder(const std::filesystem::path& folder);

    virtual void NewConfirmationCode();
    virtual void UpdateConvertButton();

    [[nodiscard]] const C_BatchFileList& Files() const { return files; }
    [[nodiscard]] const S_BatchKind& Kind() const;
    [[nodiscard]] bool ReplaceExisting() const;
    [[nodiscard]] const QString& ConfirmationCode() const { return code; }

    // The controls, for tests and the screenshots.
    [[nodiscard]] QListWidget& FileList() const { return *fileList; }
    [[nodiscard]] QComboBox& KindBox() const { return *kindBox; }
    [[nodiscard]] QLineEdit& CodeEdit() const { return *codeEdit; }
    [[nodiscard]] QPushButton& ConvertButton() const { return *convertButton; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void OnAddFiles();
    void OnBrowse();
    void OnConvert();
    void ShowFiles();

    C_BatchFileList files;
    QString code;
    QListWidget* fileList;
    QPushButton* addButton;
    QPushButton* removeButton;
    QLineEdit* folderEdit;
    QComboBox* kindBox;
    QCheckBox* replaceBox;
    QLabel* codeLabel;
    QLineEdit* codeEdit;
    QPushButton* convertButton;
};

} // namespace Vantrel::QST
