/*
 * Creates the controls of a message box from a template and then adapts them to the style bits and
 * the text. The order in the constructor matters: the controls must exist before they are scaled,
 * and the text is measured last, with the label's final font. The shared message box model decides
 * the icon, captions, default button and results, and the dialog maps these to Qt.
 */
#include "app/shell/MessageBoxDlg.h"

#include "app/shell/ShellDialogTemplates.h"
#include "common/MessageBoxModel.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

using namespace Vantrel::Common;

// Listed from left to right, since the position is also the index into the model's captions.
constexpr std::array<std::uint16_t, 3> kButtonIds{kMessageBoxLeft, kMessageBoxMiddle,
                                                  kMessageBoxRight};

struct IconLook {
    QStyle::StandardPixmap pixmap;
    const char* name;
};

IconLook LookFor(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Error:
        return {QStyle::SP_MessageBoxCritical, "error"};
    case MessageBoxIcon::Question:
        return {QStyle::SP_MessageBoxQuestion, "question"};
    case MessageBoxIcon::Warning:
        return {QStyle::SP_MessageBoxWarning, "warning"};
    case MessageBoxIcon::Information:
        return {QStyle::SP_MessageBoxInformation, "information"};
    case MessageBoxIcon::None:
        break;
    }
    // SP_CustomBase is no standard icon, so it serves as the mark for "no icon" that SetIcon
    // tests.
    return {QStyle::SP_CustomBase, ""};
}

} // namespace

MessageBoxDlg::MessageBoxDlg(std::u16string_view caption,
                             std::u16string_view text,
                             std::uint32_t style,
                             QWidget* parent)
    : QDialog(parent), caption(caption), text(text), boxStyle(style) {
    Ui::CreateDialogControls(*this, MessageBoxTemplate());
    fontScaler.Apply(*this, MessageBoxTemplate(), 96.0);
    setWindowTitle(Ui::ToQString(this->caption));
    SetIcon();
    SetButtons();
    FitText();
    QApplication::beep();
}

// Escape and the window's close button arrive here. Ending with kIdCancel replaces QDialog's own
// 0, the value ShowMessageBox returns when it shows no box.
void MessageBoxDlg::reject() {
    done(kIdCancel);
}

void MessageBoxDlg::SetIcon() {
    auto* icon = static_cast<QLabel*>(Ui::FindControl(*this, kMessageBoxIcon));
    const IconLook look = LookFor(IconForStyle(boxStyle));
    setProperty("qstIcon", QString::fromLatin1(look.name));
    if (look.pixmap == QStyle::SP_CustomBase) {
        icon->hide();
        return;
    }
    // The smaller side is used so that the square icon fits the label.
    const int side = std::min(icon->width(), icon->height());
    icon->setPixmap(QWidget::style()->standardIcon(look.pixmap).pixmap(side, side));
}

void MessageBoxDlg::SetButtons() {
    const MessageBoxButtons buttons = ButtonsForStyle(boxStyle);
    for (std::size_t place = 0; place < kButtonIds.size(); ++place) {
        auto* button = static_cast<QPushButton*>(Ui::FindControl(*this, kButtonIds[place]));
        const std::u16string_view label = buttons.captions[place];
        // An empty caption means that the style has no button in this place.
        if (label.empty()) {
            button->hide();
            continue;
        }
        button->setText(Ui::ToQString(label));
        button->setDefault(static_cast<int>(place) == buttons.defaultIndex);
        const int result = ResultForCaption(label);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
}

// The text sits at 80,15 and gets at least the size it needs; a dialog too small for it grows
// by the difference, half on each side, and the buttons move with its right and bottom edges.
void MessageBoxDlg::FitText() {
    auto* label = static_cast<QLabel*>(Ui::FindControl(*this, kMessageBoxText));
    const QString shown = Ui::ToQString(WrapLongText(text));
    label->setText(shown);
    label->setTextFormat(Qt::PlainText);
    // Without the word wrap flag, lines break only at the line feeds in the text; the large
    // rectangle merely gives them room.
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, 10000, 10000), 0, shown);
    label->setGeometry(80, 15, std::max(label->width(), needed.width()),
                       std::max(label->height(), needed.height()));
    // The 95 is the 80 to the left of the text plus 15 to its right, and the 90 is the 15 above it
    // plus 75 for the buttons below. A text of 400 by 60 in a dialog of 350 by 160 gives growX =
    // 145 and growY = 0.
    const int growX = std::max(0, needed.width() + 95 - width());
    const int growY = std::max(0, needed.height() + 90 - height());
    if (growX == 0 && growY == 0) {
        return;
    }
    resize(width() + growX, height() + growY);
    for (const std::uint16_t id : kButtonIds) {
        QWidget* button = Ui::FindControl(*this, id);
        button->move(button->x() + growX, button->y() + growY);
    }
}

} // namespace Vantrel::QST
