#pragma once

#include "app/edit/CDlgPageRange.h"
#include "app/edit/PageResize.h"

#include <array>
#include <utility>

class QComboBox;
class QRadioButton;

namespace Vantrel::QST {

class UnitSpinBox;

// "Resize Pages": the page-range block, the paper (the paper size table; "CUSTOM" lets the
// width and height be typed), the orientation, the unit (MeasureUnit) and how the old content
// is scaled. Controls are named "ctl<id>". One thread.
class CDlgResize final : public CDlgPageRange {
  public:
    CDlgResize(QWidget* parent, int pageCount, int currentPage);

    // The new page size in points, turned by the orientation.
    [[nodiscard]] std::pair<double, double> TargetPageSizePoints() const;
    [[nodiscard]] ContentScaling Scaling() const;

    void SetPaper(int row);
    void SetCustomSize(double width, double height);
    void SetOrientation(int orientation);
    void SetUnit(int unit);
    void SetScaling(ContentScaling scaling);

    void accept() override;

  private:
    void OnPaperChanged();
    void OnUnitChanged();

    QComboBox* paper;
    UnitSpinBox* width;
    UnitSpinBox* height;
    QComboBox* orientation;
    QComboBox* unit;
    std::array<QRadioButton*, 3> scaling{};
};

} // namespace Vantrel::QST
