/*
 * Paints a progress bar from a position, a range and optional colours, and limits repaints to
 * visible movement. SetPos turns the position into a pixel length with Extent, compares it with
 * the length kept in lastExtent and repaints only on a difference; paintEvent then works out the
 * split from the same fraction. A new orientation or size resets lastExtent, so the next SetPos
 * within the range repaints. Fraction divides by the width of the range, so its callers first rule
 * out minimum >= maximum.
 */
#include "app/shell/CTextProgressCtrl.h"

#include "app/shell/ShellStrings.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace Vantrel::QST {

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent)
    : QWidget(parent), prefix(LoadResourceText(kStrPoweredBy)) {
    // Every pixel is painted by paintEvent: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only stores the bounds; the new range shows at the next repaint, whatever causes it.
void CTextProgressCtrl::SetRange(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    maximum = newMaximum;
}

int CTextProgressCtrl::SetPos(int newPosition) {
    const int old = position;
    position = newPosition;
    const int extent = Extent();
    // With a range of 0 to 1000 and a width of 200, positions 500 and 503 both give 100 pixels and
    // paint once; 506 gives 101 and paints again.
    if (extent != lastExtent) {
        lastExtent = extent;
        repaint();
    }
    return old;
}

int CTextProgressCtrl::SetStep(int newStep) {
    const int old = step;
    step = newStep;
    return old;
}

std::optional<QColor> CTextProgressCtrl::SetBarColour(std::optional<QColor> colour) {
    // After the swap the parameter holds the former colour, ready to be returned.
    std::swap(barColour, colour);
    update();
    return colour;
}

std::optional<QColor> CTextProgressCtrl::SetBackColour(std::optional<QColor> colour) {
    std::swap(backColour, colour);
    update();
    return colour;
}

std::optional<QColor> CTextProgressCtrl::SetTextColour(std::optional<QColor> colour) {
    std::swap(textColour, colour);
    update();
    return colour;
}

void CTextProgressCtrl::SetShowText(bool show) {
    if (show != showText) {
        showText = show;
        update();
    }
}

void CTextProgressCtrl::SetText(const QString& newText) {
    if (newText != text) {
        text = newText;
        update();
    }
}

void CTextProgressCtrl::SetVertical(bool on) {
    vertical = on;
    lastExtent = -1;
    update();
}

double CTextProgressCtrl::Fraction() const {
    // Subtracting as doubles keeps a very wide range from overflowing an int. A position outside
    // the range gives a result below 0 or above 1.
    return (static_cast<double>(position) - minimum) /
           (static_cast<double>(maximum) - static_cast<double>(minimum));
}

// The bar's length in pixels, measured along the width also for a vertical bar.
int CTextProgressCtrl::Extent() const {
    if (minimum >= maximum) {
        return 0;
    }
    return static_cast<int>(std::trunc(Fraction() * width()));
}

QString CTextProgressCtrl::ShownText() const {
    if (!showText || vertical || minimum >= maximum) {
        return {};
    }
    if (!text.isEmpty()) {
        return text;
    }
    // Truncated, not rounded: position 2 in a range of 0 to 3 shows 66%.
    const int percent = static_cast<int>(std::trunc(Fraction() * 100.0));
    return QStringLiteral("%1 - %2%").arg(prefix).arg(percent);
}

void CTextProgressCtrl::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount;
    if (minimum >= maximum) {
        return;
    }
    const QColor bar = barColour.value_or(palette().color(QPalette::Highlight));
    const QColor back = backColour.value_or(palette().color(QPalette::Light));
    const double fraction = Fraction();
    const QRect client = rect();
    QRect filled = client;
    QRect empty = client;
    if (vertical) {
        // QRect's bottom is inclusive, hence the + 1. At a height of 100 and a fraction of 0.25
        // the split is 75: rows 75 to 99 are filled, 0 to 74 empty.
        const int split =
            client.bottom() + 1 - static_cast<int>(std::trunc(client.height() * fraction));
        filled.setTop(split);
        empty.setBottom(split - 1);
    } else {
        const int split = client.left() + static_cast<int>(std::trunc(client.width() * fraction));
        filled.setRight(split - 1);
        empty.setLeft(split);
    }
    QPainter painter(this);
    painter.fillRect(filled, bar);
    painter.fillRect(empty, back);
    const QString shown = ShownText();
    if (shown.isEmpty()) {
        return;
    }
    painter.setFont(parentWidget() != nullptr ? parentWidget()->font() : font());
    // Both passes draw the whole text in the same rectangle, so the letters line up and only the
    // clip decides which colour each pixel gets.
    painter.setClipRect(filled);
    painter.setPen(textColour.value_or(back));
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.setClipRect(empty);
    painter.setPen(textColour.value_or(bar));
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void CTextProgressCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lastExtent = -1;
}

} // namespace Vantrel::QST
