#pragma once

#include "app/edit/CDlgPageRange.h"

class QComboBox;

namespace Vantrel::QST {

// "Rotate Pages": the page-range block, opened on all pages, and the direction. One thread.
class CDlgRotate final : public CDlgPageRange {
  public:
    CDlgRotate(QWidget* parent, int pageCount, int currentPage);

    // 0 clockwise 90 degrees, 1 counter-clockwise 90 degrees, 2 180 degrees.
    [[nodiscard]] int Direction() const;
    void SetDirection(int direction);
    // The clockwise turn of the direction in degrees: 90, 270 or 180.
    [[nodiscard]] int Delta() const;

  private:
    QComboBox* direction;
};

} // namespace Vantrel::QST
