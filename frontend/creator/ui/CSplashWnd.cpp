/*
 * Draws the small progress window shown during a creation. SetText stores the current stage and
 * paints it at once, and paintEvent draws the whole window from that stored text.
 */
#include "frontend/creator/ui/CSplashWnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace Vantrel::TRN {
namespace {

constexpr int kWidth = 291;
constexpr int kHeight = 169;

} // namespace

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Creating..."));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::WaitCursor);
    // paintEvent fills the whole area itself, so Qt need not erase the background first, which
    // avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred in the area free of panels: 1920 by 1040 at the origin gives x = (1920 - 291) /
        // 2 = 814 and y = 435.
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
}

void CSplashWnd::SetText(std::u16string_view text) {
    const QString next = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // A repeated text costs no repaint.
    if (next == status) {
        return;
    }
    status = next;
    if (isVisible()) {
        repaint(); // at once: no event loop runs while the creation works
    }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    ++paints;
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    background.setColorAt(1, QColor(0xE8, 0xEE, 0xF6));
    painter.fillRect(rect(), background);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(16);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(16, 20, width() - 32, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quillstone PDF"));
    if (status.isEmpty()) {
        return;
    }
    painter.setFont(font());
    painter.setPen(Qt::black);
    const QRect line(16, height() - 54, width() - 32, 48);
    // Measured after setFont, so the width fits the font drawn: text wider than 291 - 32 = 259 is
    // cut with an ellipsis.
    painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(status, Qt::ElideRight, line.width()));
}

void CSplashWnd::closeEvent(QCloseEvent* event) {
    // The user cannot close the window; it stays until its owner hides or destroys it.
    event->ignore();
}

} // namespace Vantrel::TRN
