#pragma once

#include <QDialog>

namespace Vantrel::QST {

// The program's version as the about box shows it.
inline constexpr const char* kProgramVersion = "3.0.9.26";

// The modal about box: the title "Quillstone 3", the version, the notice and a close button.
class AboutDlg final : public QDialog {
  public:
    explicit AboutDlg(QWidget* parent);
};

// The modal box about the conversion technology; only OK closes it.
class C_FennicCT_Dialog final : public QDialog {
  public:
    explicit C_FennicCT_Dialog(QWidget* parent);
};

} // namespace Vantrel::QST
