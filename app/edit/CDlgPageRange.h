#pragma once

#include "app/edit/PageRangeChoice.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace Vantrel::QST {

// The base of the page edit dialogs: the block that picks the pages (current page, all pages
// with their parity, a from-to range with its parity, or a typed list), the area where the
// edit's own controls go, OK and Cancel. OK reads the choice strictly (PageRangeChoice.h): a
// choice that names pages outside the document, or a list that cannot be read, is told and the
// dialog stays open. Typing in the list selects "Specific Range:". Controls are named
// "ctl<id>". One thread.
class CDlgPageRange : public QDialog {
  public:
    CDlgPageRange(QWidget* parent, const QString& caption, int pageCount, int currentPage);

    // The pages of the accepted choice, ascending.
    [[nodiscard]] const std::vector<int>& Pages() const { return pages; }
    [[nodiscard]] S_PageRangeChoice Choice() const;
    void SetRangeMode(PageRangeMode mode);
    void SetParity(PageParity parity);
    void SetFromTo(int from, int to);
    void SetListText(const QString& text);

    void accept() override;

  protected:
    // Enables the block's controls for the chosen mode.
    virtual void OnRangeModeChanged();
    // Where a derived dialog puts its own controls (below the block).
    [[nodiscard]] QVBoxLayout& EditArea() const { return *editArea; }
    [[nodiscard]] QRadioButton& ModeButton(PageRangeMode mode) const;
    // The mode that the "All Pages" button stands for (Delete makes it the last page).
    void SetAllPagesMode(PageRangeMode mode) { allPagesMode = mode; }

  private:
    int pageCount;
    int currentPage;
    PageRangeMode allPagesMode = PageRangeMode::AllPages;
    std::array<QRadioButton*, 4> modeButtons{};
    std::array<QRadioButton*, 3> parityButtons{};
    QSpinBox* fromBox;
    QSpinBox* toBox;
    QLineEdit* listEdit;
    QVBoxLayout* editArea;
    std::vector<int> pages;
};

} // namespace Vantrel::QST
