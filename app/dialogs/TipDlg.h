#pragma once

#include <QDialog>

namespace Vantrel::QST {

// One of the three quick start tips: Open, Select and Convert. The first two end with Next
// (accepted) or Close; the last with OK, which stores "Show Quick Start Tip" (1 while "Do not
// show this window next time", hidden, stays clear) in the options and the profile.
class TipDlg final : public QDialog {
  public:
    enum class Step { Open, Select, Convert };

    TipDlg(QWidget* parent, Step step);

  protected:
    void accept() override;

  private:
    Step step;
};

// The chain of the Quick Start Tips command: each tip after the one before ended with Next.
void RunQuickStartTips(QWidget* parent);

} // namespace Vantrel::QST
