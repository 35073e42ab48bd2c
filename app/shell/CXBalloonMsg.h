#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace Vantrel::QST {

// The helper balloon: a tip with a title, an information mark and a text that points at a
// control and goes at the first key press or mouse click anywhere in the program, when the
// program loses the focus, or after 30 seconds. Tab, Enter, Esc, the arrows and the function
// keys only close it; Shift, Ctrl and Alt leave it; any other key closes it and goes on to its
// window. One balloon at a time, process-wide; one thread.
class CXBalloonMsg {
  public:
    static constexpr int kTimeoutSeconds = 30;
    static constexpr int kMaxTitle = 498;
    static constexpr int kMaxText = 3998;

    // Nothing without a text, an anchor or a parent; a balloon shown before goes first. The
    // balloon points at `at` (global coordinates) when given, else at the anchor's centre.
    static void Show(QWidget* parent,
                     const QString& title,
                     const QString& text,
                     QWidget* anchor,
                     const QPoint* at = nullptr);
    static void Destroy();
    // The balloon's window while one is shown, else null (for tests and pictures).
    [[nodiscard]] static QWidget* Shown();
};

// Plays the information beep and shows the balloon.
void ShowHelperBalloon(const QString& title,
                       const QString& text,
                       QWidget* anchor,
                       QWidget* parent,
                       const QPoint* at = nullptr);

} // namespace Vantrel::QST
