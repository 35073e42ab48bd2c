/*
 * Makes the dialogs' text labels, so that size, weight, wrapping and naming are set in one place.
 */
#include "app/dialogs/DialogText.h"

#include <QFont>
#include <QLabel>

namespace Vantrel::QST {

QLabel* DialogText(const QString& text, int points, bool bold, QWidget* parent, int id) {
    auto* label = new QLabel(text, parent);
    if (id != 0) {
        label->setObjectName(QStringLiteral("ctl%1").arg(id));
    }
    label->setWordWrap(true);
    // Changes a copy of the label's font, keeping its family.
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace Vantrel::QST
