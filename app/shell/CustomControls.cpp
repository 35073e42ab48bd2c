/*
 * Implements an edit field that shows its parent's background, a white label without a background,
 * and a combo box that serves as a colour button. The edit field asks its parent to repaint
 * whenever its look may change. The combo box keeps its colour and applies it through a style
 * sheet.
 */
#include "app/shell/CustomControls.h"

#include "platform/ui/ModalResponder.h"

#include <QColorDialog>
#include <QEvent>
#include <QMouseEvent>

namespace Vantrel::QST {

CEditTrans::CEditTrans(QWidget* parent) : C_TransparentControl<QLineEdit>(parent) {
    setFrame(false);
    connect(this, &QLineEdit::textChanged, this, [this] { InvalidateParentBackground(); });
}

void CEditTrans::InvalidateParentBackground() {
    if (QWidget* parent = parentWidget()) {
        // The area is in the parent's coordinates, less 2 pixels a side: a field of 100 by 20 at
        // (10, 10) repaints 96 by 16 at (12, 12).
        parent->update(geometry().adjusted(2, 2, -2, -2));
    }
}

void CEditTrans::focusOutEvent(QFocusEvent* event) {
    InvalidateParentBackground();
    QLineEdit::focusOutEvent(event);
}

void CEditTrans::mousePressEvent(QMouseEvent* event) {
    InvalidateParentBackground();
    QLineEdit::mousePressEvent(event);
}

CMyStatic::CMyStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent) {
    ApplyColour();
}

void CColorComboBox::SetColour(const QColor& value) {
    colour = value;
    ApplyColour();
}

bool CColorComboBox::ChooseColour() {
    QColorDialog dialog(QColor(Qt::black), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    // A cancelled dialog leaves the colour as it was.
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return false;
    }
    SetColour(dialog.currentColor());
    repaint();
    return true;
}

void CColorComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        // The base class does not see this press, so the drop-down list stays closed.
        event->accept();
        ChooseColour();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CColorComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Restores the chosen colour when the box is enabled again.
        ApplyColour();
    }
}

void CColorComboBox::ApplyColour() {
    // A disabled box paints in the default colours.
    if (!isEnabled()) {
        setStyleSheet(QString());
        return;
    }
    setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(colour.name()));
}

} // namespace Vantrel::QST
