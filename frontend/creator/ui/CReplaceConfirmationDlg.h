#pragma once

#include <QDialog>

class QRadioButton;

// "Confirmation": the output file exists; the user overwrites it or lets the name be altered.
// The overwrite choice is the default. One thread.
namespace Vantrel::TRN {

class CReplaceConfirmationDlg final : public QDialog {
  public:
    CReplaceConfirmationDlg(const QString& path, QWidget* parent);
    [[nodiscard]] bool Overwrite() const { return overwrite; }

  private:
    bool overwrite = true;
    QRadioButton* overwriteButton;
    QRadioButton* renameButton;
};

} // namespace Vantrel::TRN
