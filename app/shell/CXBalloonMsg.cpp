/*
 * Shows one tip window at a time and takes it down on input, loss of focus or a timeout. Show
 * replaces the balloon held in Current with a new one, whose constructor starts the timer and
 * installs an event filter on the whole application. The filter decides whether an event closes
 * the balloon and whether it still reaches its receiver. Each way of closing ends in Destroy,
 * which empties Current at once and leaves the deletion to the event loop.
 */
#include "app/shell/CXBalloonMsg.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// True for the keys that the filter swallows after they close the balloon.
bool ClosingKeyOnly(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F24;
    }
}

// These keys leave the balloon up, so with Shift+A it is the A that closes it, not the Shift
// before it.
bool ModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// The balloon's window and the watch over the program's input while it is shown.
class Balloon final : public QFrame {
  public:
    Balloon(QWidget* parent, const QString& title, const QString& text)
        : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("CXBalloonMsg"));
        setFrameShape(QFrame::Box);
        // The selector matches the object name set above, so the two must change together.
        // Selecting by name also keeps the border off the labels, which are QFrames as well.
        setStyleSheet(QStringLiteral("#CXBalloonMsg { background: #ffffe1; border: 1px solid "
                                     "#767676; border-radius: 6px; } QLabel { color: black; }"));
        auto* heading = new QLabel(this);
        heading->setObjectName(QStringLiteral("title"));
        heading->setText(title.left(CXBalloonMsg::kMaxTitle));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
        auto* body = new QLabel(text.left(CXBalloonMsg::kMaxText), this);
        body->setObjectName(QStringLiteral("text"));
        body->setWordWrap(true);
        body->setMaximumWidth(360);
        auto* top = new QHBoxLayout;
        top->addWidget(icon);
        top->addWidget(heading, 1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 10);
        layout->addLayout(top);
        layout->addWidget(body);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { CXBalloonMsg::Destroy(); });
        timer.start(CXBalloonMsg::kTimeoutSeconds * 1000);
        // A filter on the application sees the events of every object in this thread before the
        // object itself does.
        qApp->installEventFilter(this);
    }
    ~Balloon() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (ModifierKey(key)) {
                return false;
            }
            const bool swallow = ClosingKeyOnly(key);
            Later();
            // Returning true stops the key here; false lets it go on to the focused control.
            return swallow;
        }
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
            Later();
            return false;
        case QEvent::ApplicationDeactivate:
            Later();
            return false;
        default:
            return QFrame::eventFilter(watched, event);
        }
    }

  private:
    // The balloon goes once the event that closes it has been delivered.
    void Later() {
        // A zero timer fires only when control is back in the event loop, after the current event
        // has been handled.
        QTimer::singleShot(0, [] { CXBalloonMsg::Destroy(); });
    }

    QTimer timer;
};

QPointer<Balloon>& Current() {
    // The QPointer turns null by itself if the balloon is deleted along with its parent, so no
    // dangling pointer stays behind.
    static QPointer<Balloon> balloon;
    return balloon;
}

} // namespace

void CXBalloonMsg::Show(
    QWidget* parent, const QString& title, const QString& text, QWidget* anchor, const QPoint* at) {
    if (text.isEmpty() || anchor == nullptr || parent == nullptr) {
        return;
    }
    Destroy();
    auto* balloon = new Balloon(parent, title, text);
    Current() = balloon;
    // The size must be settled before the move, which uses the width to centre the balloon: a
    // width of 200 and a tip at x = 500 put the left edge at 400.
    balloon->adjustSize();
    const QPoint tip = at != nullptr ? *at : anchor->mapToGlobal(anchor->rect().center());
    balloon->move(tip.x() - balloon->width() / 2, tip.y() + 4);
    balloon->show();
}

void CXBalloonMsg::Destroy() {
    if (Current() != nullptr) {
        Current()->hide();
        // The call can come from the balloon's own timer, which an immediate delete would destroy
        // while it is still emitting its signal.
        Current()->deleteLater();
        Current() = nullptr;
    }
}

QWidget* CXBalloonMsg::Shown() {
    return Current().data();
}

void ShowHelperBalloon(
    const QString& title, const QString& text, QWidget* anchor, QWidget* parent, const QPoint* at) {
    QApplication::beep();
    CXBalloonMsg::Show(parent, title, text, anchor, at);
}

} // namespace Vantrel::QST
