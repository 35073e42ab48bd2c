/*
 * Draws the start-up picture and holds it on the screen for a given time. ShowFor centres and
 * shows the window, then waits in a local event loop, during which paintEvent draws the card, the
 * icon and the texts. The caller goes on once the window is hidden again.
 */
#include "app/shell/C_QST_Splash.h"

#include "app/shell/ShellIcons.h"
#include "app/shell/ShellPalette.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace Vantrel::QST {

C_QST_Splash::C_QST_Splash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(420, 220);
}

void C_QST_Splash::ShowFor(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the window's own centre gives its top left corner: for a free area of 1920
        // by 1080 at the origin, (959, 539) - (209, 109) = (750, 430).
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    // Paint and timer events still run here, while mouse and key input is held back until a later
    // loop handles it.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    hide();
}

void C_QST_Splash::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0.0, ShellPalette::kClientTop);
    fill.setColorAt(1.0, ShellPalette::kBarBackground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 24, 24);
    ShellIcon(IconId::Application).paint(&painter, QRect(28, 70, 80, 80));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(124, 70, 280, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quillstone"));
    font.setPixelSize(16);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(ShellPalette::kLightText);
    painter.drawText(QRect(126, 128, 280, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("PDF viewer and converter"));
}

} // namespace Vantrel::QST
