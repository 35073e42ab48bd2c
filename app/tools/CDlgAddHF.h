#pragma once

#include "app/edit/CDlgPageRange.h"
#include "app/tools/HeaderFooter.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Vantrel::QST {

class CColorComboBox;
class UnitSpinBox;

// "Headers and Footers": the page-range block (opened on all pages), the tag help, the header
// and footer lines with their boxes and alignments, the font, size, colour, the unit and the
// two margins (36 points, 10 mm or half an inch at first). Controls are named "ctl<id>".
class CDlgAddHF final : public CDlgPageRange {
  public:
    CDlgAddHF(QWidget* parent, int pageCount, int currentPage);

    // The accepted settings, lengths in MeasureUnit().
    [[nodiscard]] S_HeaderFooter Settings() const;
    void SetHeaderText(const QString& text);
    void SetFooterText(const QString& text);

  private:
    void UpdateLines();

    QComboBox* unitBox;
    QComboBox* fontBox;
    CColorComboBox* colourBox;
    QCheckBox* headerOn;
    QCheckBox* footerOn;
    QLineEdit* headerText;
    QLineEdit* footerText;
    UnitSpinBox* sideMargin;
    UnitSpinBox* edgeMargin;
    QSpinBox* sizeBox;
    std::array<QRadioButton*, 3> headerAlign{};
    std::array<QRadioButton*, 3> footerAlign{};
};

} // namespace Vantrel::QST
