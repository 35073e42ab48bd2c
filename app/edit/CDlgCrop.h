#pragma once

#include "app/edit/CDlgPageRange.h"
#include "app/edit/PageEdits.h"

class QCheckBox;
class QComboBox;

namespace Vantrel::QST {

class UnitSpinBox;

// "Crop Pages": the page-range block and the four edges, as the page is shown (the left and
// right edges from its left side, the top and bottom from its top), in the unit of the unit
// combo (MeasureUnit), "Apply to prior cropping rectangle", and "Reset Default" (the whole
// shown page). One thread.
class CDlgCrop final : public CDlgPageRange {
  public:
    // The shown size of the page the dialog opens on in points (width and height exchanged for
    // a page turned by 90 or 270 degrees).
    CDlgCrop(QWidget* parent, int pageCount, int currentPage, double width, double height);

    // The margins in points, whatever unit they are shown in.
    [[nodiscard]] S_CropMargins Margins() const;
    void SetMargins(const S_CropMargins& margins);
    void ResetDefault();
    // Chooses the unit the edges are shown in (0 points, 1 millimetres, 2 inches), as the
    // unit combo does.
    void SetUnit(int unit);

    void accept() override;

  private:
    void OnUnitChanged();

    double width;
    double height;
    UnitSpinBox* left;
    UnitSpinBox* top;
    UnitSpinBox* right;
    UnitSpinBox* bottom;
    QCheckBox* relative;
    QComboBox* unit;
};

} // namespace Vantrel::QST
