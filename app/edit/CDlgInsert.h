#pragma once

#include <QDialog>

#include <filesystem>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Vantrel::QST {

// "Insert Pages to PDF": where (at the end, before the current page, before a given page) and
// what (blank pages, or a page range of another PDF file). OK refuses "From PDF file" without
// an existing file, saying so. Controls are named "ctl<id>". One thread.
class CDlgInsert final : public QDialog {
  public:
    CDlgInsert(QWidget* parent, int pageCount, int currentPage);

    // 0 at the end, 1 before the current page, 2 before the page of the box.
    void SetLocationMode(int mode);
    void SetBeforePage(int page);
    // 0 blank pages, 1 pages from a file.
    void SetPageType(int type);
    void SetBlankPages(int count);
    void SetSourceFile(const std::filesystem::path& file);
    void SetSourcePages(int from, int to);

    // The page number the first inserted page gets.
    [[nodiscard]] int InsertionPosition() const;
    [[nodiscard]] bool FromFile() const;
    [[nodiscard]] int BlankPages() const;
    [[nodiscard]] std::filesystem::path SourceFile() const;
    [[nodiscard]] int FromPage() const;
    [[nodiscard]] int ToPage() const;

    void accept() override;

  private:
    void UpdateControls();
    void Browse();

    int pageCount;
    int currentPage;
    QRadioButton* atEnd;
    QRadioButton* beforeCurrent;
    QRadioButton* beforePage;
    QRadioButton* blank;
    QRadioButton* fromFile;
    QSpinBox* beforeBox;
    QSpinBox* blankBox;
    QSpinBox* fromBox;
    QSpinBox* toBox;
    QLineEdit* sourceEdit;
    QPushButton* browse;
};

} // namespace Vantrel::QST
