#pragma once

#include <QWidget>

namespace Vantrel::QST {

// The start-up splash: a borderless, translucent picture of the program's name drawn by the
// program itself, centred on the screen, shown while the frame builds itself for the time the
// settings ask (0 shows nothing). Owned by whoever shows it; one thread.
class C_QST_Splash final : public QWidget {
  public:
    C_QST_Splash();

    // Shows the splash and keeps it up for the time, painting but taking no input; returns
    // at once for 0.
    void ShowFor(int milliseconds);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vantrel::QST
