#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

class QCheckBox;
class QLabel;

// The "Fonts" page: embedding all fonts, subsetting below a percentage of characters used
// (enabled only while fonts are embedded), and the lists of fonts always and never embedded
// (names separated by ";"). Every change is stored at once. Controls are named "ctl<id>".
// One thread.
namespace Vantrel::TRN {

class CFontsDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CFontsDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;

  private:
    QCheckBox* embedAll;
    QCheckBox* subset;
    CSpinEdit* percent;
    QLabel* percentLabel;
};

} // namespace Vantrel::TRN
