#pragma once

#include "app/edit/CDlgPageRange.h"
#include "app/edit/PageOverlay.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Vantrel::QST {

// "Overlap Page to Current PDF": the page-range block, the source PDF file (typed or browsed),
// overlay or underlay, the source page and the darkness. OK refuses a source that is not an
// existing file, saying so. Controls are named "ctl<id>". One thread.
class CDlgOverlap final : public CDlgPageRange {
  public:
    CDlgOverlap(QWidget* parent, int pageCount, int currentPage);

    [[nodiscard]] S_OverlaySource Source() const;
    void SetSource(const S_OverlaySource& source);

    void accept() override;

  private:
    void Browse();

    QLineEdit* file;
    QRadioButton* overlay;
    QRadioButton* underlay;
    QSpinBox* page;
    QSpinBox* darkness;
};

} // namespace Vantrel::QST
