#pragma once

#include "app/edit/CDlgPageRange.h"

#include <filesystem>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Vantrel::QST {

// What Extract does with the chosen pages.
struct S_ExtractChoice {
    std::vector<int> pages;                 // in the order given (GetExtractPageList)
    std::vector<std::vector<int>> sections; // with split: the pages of each file
    bool split = false;
    bool deleteAfter = false;
    std::filesystem::path folder;
    std::string prefix;
};

// "Extract/Split Pages": the page-range block, "Delete pages from original PDF after
// extraction", and "Split output to several files" with its mode (every n pages, or one file
// per section of the typed list), folder and prefix. OK refuses a split without an existing
// folder or with a prefix that is not a plain file name part, saying so. Controls are named
// "ctl<id>". One thread.
class CDlgExtractPage final : public CDlgPageRange {
  public:
    CDlgExtractPage(QWidget* parent,
                    int pageCount,
                    int currentPage,
                    const std::filesystem::path& folder,
                    const QString& prefix);

    // The accepted choice.
    [[nodiscard]] const S_ExtractChoice& Extract() const { return extract; }

    void SetSplit(bool on);
    // 0 every n pages, 1 one file per section of the typed list.
    void SetSplitMode(int mode);
    void SetPagesPerFile(int count);
    void SetDeleteAfter(bool on);
    void SetFolder(const std::filesystem::path& folder);
    void SetPrefix(const QString& prefix);

    void accept() override;

  protected:
    void OnRangeModeChanged() override;

  private:
    void OnSplitChanged();
    void Browse();

    S_ExtractChoice extract;
    QCheckBox* deleteAfter = nullptr;
    QCheckBox* split = nullptr;
    QRadioButton* everyN = nullptr;
    QRadioButton* bySection = nullptr;
    QSpinBox* perFile = nullptr;
    QLabel* perFileText = nullptr;
    QLineEdit* folder = nullptr;
    QLineEdit* prefix = nullptr;
    QPushButton* browse = nullptr;
};

} // namespace Vantrel::QST
