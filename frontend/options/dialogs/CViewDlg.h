#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The "View" page: how a viewer opens the PDF (window and user interface, page mode, the mode
// after full screen, page layout, the first page and the zoom). "Page mode after full screen:"
// is enabled only for the "Full screen" page mode and the zoom percentage only for the
// "Custom" zoom. Every change is stored at once. Controls are named "ctl<id>". One thread.
namespace Vantrel::TRN {

class CViewDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CViewDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    QComboBox* pageMode;
    QLabel* exitModeLabel;
    QComboBox* exitMode;
    QComboBox* zoomMode;
    CSpinEdit* zoom;
    QLabel* zoomPercent;
};

} // namespace Vantrel::TRN
