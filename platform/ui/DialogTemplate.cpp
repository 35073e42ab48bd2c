/*
 * Turns a constant dialog description into child widgets and finds them again by id.
 * CreateDialogControls makes each control through MakeControl and stores the id in the object
 * name, which is the key FindControl searches for.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace Vantrel::Ui {

namespace {

// The dialog owns the returned control as its parent; null means the kind gets no widget here. An
// icon label and an editable list ignore the item's text.
QWidget* MakeControl(QWidget& dialog, const DialogItem& item) {
    const QString text = ToQString(item.text);
    switch (item.kind) {
    case ControlKind::Static:
        return new QLabel(text, &dialog);
    case ControlKind::Icon:
        return new QLabel(&dialog);
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, &dialog);
        // Buttons in a QDialog start as auto-default, so Enter could press the focused one; with
        // this off, Enter goes to the default button.
        button->setAutoDefault(false);
        button->setDefault(item.kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::Edit:
    case ControlKind::PasswordEdit: {
        auto* edit = new QLineEdit(text, &dialog);
        if (item.kind == ControlKind::PasswordEdit) {
            edit->setEchoMode(QLineEdit::Password);
        }
        return edit;
    }
    case ControlKind::Progress:
        // The dialog puts its own painted bar here.
        return nullptr;
    case ControlKind::EditableList: {
        auto* list = new QComboBox(&dialog);
        list->setEditable(true);
        // Text confirmed with Enter stays in the edit field and is not added to the list.
        list->setInsertPolicy(QComboBox::NoInsert);
        return list;
    }
    }
    return nullptr;
}

} // namespace

void CreateDialogControls(QWidget& dialog, const DialogTemplate& dialogTemplate) {
    dialog.setWindowTitle(ToQString(dialogTemplate.caption));
    for (const DialogItem& item : dialogTemplate.items) {
        QWidget* control = MakeControl(dialog, item);
        if (control == nullptr) {
            continue;
        }
        control->setObjectName(QStringLiteral("ctl%1").arg(item.id));
        control->setProperty("qstId", item.id);
    }
}

QWidget* FindControl(const QWidget& dialog, std::uint16_t id) {
    // Inner widgets of a control, such as the line edit of an editable combo box, are not
    // searched.
    return dialog.findChild<QWidget*>(QStringLiteral("ctl%1").arg(id), Qt::FindDirectChildrenOnly);
}

} // namespace Vantrel::Ui
