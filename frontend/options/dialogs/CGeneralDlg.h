#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLineEdit;

// The "General" page: the PDF compatibility level and the document information. Every change
// is stored in the edited options at once (an edit when it loses the focus); a level below
// PDF 1.4 is refused while 128-bit encryption is on. Controls are named "ctl<id>". One thread.
namespace Vantrel::TRN {

class CGeneralDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CGeneralDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;

  private:
    void OnCompatibilityChanged(int index);
    QLineEdit* AddEdit(QFormLayout& form, int id, const char* label);

    QComboBox* compatibility;
    QLineEdit* title;
    QLineEdit* author;
    QLineEdit* subject;
    QLineEdit* keywords;
};

} // namespace Vantrel::TRN
