#pragma once

#include "app/edit/CDlgPageRange.h"
#include "app/edit/PageEdits.h"

class QCheckBox;
class QDoubleSpinBox;

namespace Vantrel::QST {

// "Crop Pages": the page-range block and the four edges in points, as the page is shown (the
// left and right edges from its left side, the top and bottom from its top), "Apply to prior
// cropping rectangle", and "Reset Default" (the whole shown page). One thread.
class CDlgCrop final : public CDlgPageRange {
  public:
    // The shown size of the page the dialog opens on (width and height exchanged for a page
    // turned by 90 or 270 degrees).
    CDlgCrop(QWidget* parent, int pageCount, int currentPage, double width, double height);

    [[nodiscard]] S_CropMargins Margins() const;
    void SetMargins(const S_CropMargins& margins);
    void ResetDefault();

    void accept() override;

  private:
    double width;
    double height;
    QDoubleSpinBox* left;
    QDoubleSpinBox* top;
    QDoubleSpinBox* right;
    QDoubleSpinBox* bottom;
    QCheckBox* relative;
};

} // namespace Vantrel::QST
