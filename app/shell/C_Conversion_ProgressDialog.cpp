/*
 * Shows the progress window and finds out about cancelling by running the event queue by hand.
 * Range, position and text go straight to the bar, while Show gets the window onto the screen
 * before the work begins. Esc is noticed only while CancelRequested runs, so a long unit delays
 * the answer until the next poll.
 */
#include "app/shell/C_Conversion_ProgressDialog.h"

#include "app/shell/CTextProgressCtrl.h"
#include "app/shell/ShellDialogTemplates.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace Vantrel::QST {

namespace {

// Swallows the input events that a poll takes off the queue and notes an Esc press.
class InputDrain final : public QObject {
  public:
    // Returning true ends the event here, before its receiver sees it. Mouse moves, paint and
    // window events fall to the default and are delivered as usual.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                escapePressed = true;
            }
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
    bool escapePressed = false;
};

} // namespace

C_Conversion_ProgressDialog::C_Conversion_ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), bar(new CTextProgressCtrl(this)) {
    Ui::CreateDialogControls(*this, ProgressTemplate());
    bar->setObjectName(QStringLiteral("ctl%1").arg(kProgressBar));
    bar->setProperty("qstId", kProgressBar);
    fontScaler.Apply(*this, ProgressTemplate(), 96.0);
    // Reads the size after the template and the scaler have run, so a step that changes the size
    // belongs above this line.
    setFixedSize(size());
}

C_Conversion_ProgressDialog::~C_Conversion_ProgressDialog() {
    hide();
}

void C_Conversion_ProgressDialog::SetRange(std::int32_t low, std::int32_t high) {
    bar->SetRange(low, high);
}

void C_Conversion_ProgressDialog::SetPosition(std::int32_t position) {
    bar->SetPos(position);
}

void C_Conversion_ProgressDialog::SetText(std::u16string_view text) {
    bar->SetPrefix(Ui::ToQString(text));
}

void C_Conversion_ProgressDialog::Show() {
    if (parentWidget() == nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Centres a window that has no parent to be placed over. With an available area of
            // 1920 by 1040 at the origin and a window of 300 by 40, the centres are (959, 519) and
            // (149, 19), so it moves to (810, 500).
            move(area.center() - rect().center());
        }
    }
    show();
    raise();
    // The window is mapped and painted before the first unit starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bar->repaint();
}

bool C_Conversion_ProgressDialog::CancelRequested() {
    InputDrain drain;
    // A filter on the application object sees events for all receivers in this thread, not just
    // the dialog. It lives on the stack and serves one poll, so an Esc is reported once.
    qApp->installEventFilter(&drain);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&drain);
    return drain.escapePressed;
}

} // namespace Vantrel::QST
