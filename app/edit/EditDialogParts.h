#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QWidget;

namespace Vantrel::QST {

// What the edit dialogs share: their controls are named "ctl<id>" (tests and the harness find
// them so), and OK (ctl1) and Cancel (ctl2) close them.
template <typename Widget> Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
}

// Adds OK and Cancel at the end of the layout, connected to the dialog's accept and reject.
void AddOkCancel(QDialog& dialog, QBoxLayout& layout);

} // namespace Vantrel::QST
