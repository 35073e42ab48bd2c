/*
 * Adds a direction list to the base dialog's edit area and turns the chosen row into a clockwise
 * angle.
 */
#include "app/edit/CDlgRotate.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace Vantrel::QST {

CDlgRotate::CDlgRotate(QWidget* parent, int pageCount, int currentPage)
    : CDlgPageRange(parent, QStringLiteral("Rotate Pages"), pageCount, currentPage) {
    auto* group = new QGroupBox(QStringLiteral("Rotation/Direction"), this);
    group->setObjectName(QStringLiteral("ctl1055"));
    auto* column = new QVBoxLayout(group);
    direction = new QComboBox(group);
    direction->setObjectName(QStringLiteral("ctl1739"));
    direction->addItems({QStringLiteral("Clockwise 90 degrees"),
                         QStringLiteral("Counter-clockwise 90 degrees"),
                         QStringLiteral("180 degrees")});
    direction->setCurrentIndex(0);
    column->addWidget(direction);
    EditArea().addWidget(group);
    SetRangeMode(PageRangeMode::AllPages);
}

int CDlgRotate::Direction() const {
    return direction->currentIndex();
}

void CDlgRotate::SetDirection(int index) {
    direction->setCurrentIndex(index);
}

// The cases follow the order of addItems in the constructor, so a reordered list needs this switch
// changed too. Row 1, a quarter turn counter-clockwise, becomes 360 - 90 = 270. Any index other
// than 0 and 1 gives 180.
int CDlgRotate::Delta() const {
    switch (Direction()) {
    case 0:
        return 90;
    case 1:
        return 270;
    default:
        return 180;
    }
}

} // namespace Vantrel::QST
