#pragma once

#include "frontend/creator/ICreatorUi.h"

#include <QWidget>

// The progress window of a creation: a borderless picture with the stage's text under it,
// centred on the screen, with the wait cursor; the user cannot close it. The text is
// repainted at once (the creation keeps the thread busy) and only when it changes. One thread.
namespace Vantrel::TRN {

class CSplashWnd final : public QWidget, public ISplashWindow {
  public:
    explicit CSplashWnd(QWidget* parent);

    void SetText(std::u16string_view text) override;
    [[nodiscard]] const QString& Text() const { return status; }
    [[nodiscard]] int PaintCount() const { return paints; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QString status = QStringLiteral("Initializing ...");
    int paints = 0;
};

} // namespace Vantrel::TRN
