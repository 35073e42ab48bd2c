#include "app/edit/CDlgCrop.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

QDoubleSpinBox* EdgeBox(QWidget* parent, int id, double maximum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    box->setDecimals(2);
    box->setRange(0, maximum);
    box->setSuffix(QStringLiteral(" pt"));
    return box;
}

} // namespace

CDlgCrop::CDlgCrop(QWidget* parent, int pageCount, int currentPage, double width, double height)
    : CDlgPageRange(parent, QStringLiteral("Crop Pages"), pageCount, currentPage), width(width),
      height(height) {
    auto* group = new QGroupBox(QStringLiteral("Margins"), this);
    auto* grid = new QGridLayout(group);
    left = EdgeBox(group, 1749, width);
    right = EdgeBox(group, 1750, width);
    top = EdgeBox(group, 1748, height);
    bottom = EdgeBox(group, 1751, height);
    grid->addWidget(new QLabel(QStringLiteral("In from Left:"), group), 0, 0);
    grid->addWidget(left, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("In from Top:"), group), 0, 2);
    grid->addWidget(top, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("In from Right Edge:"), group), 1, 0);
    grid->addWidget(right, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("In from Bottom Edge:"), group), 1, 2);
    grid->addWidget(bottom, 1, 3);
    relative = new QCheckBox(QStringLiteral("Apply to prior cropping rectangle"), group);
    relative->setObjectName(QStringLiteral("ctl1752"));
    grid->addWidget(relative, 2, 0, 1, 3);
    auto* reset = new QPushButton(QStringLiteral("Reset Default"), group);
    grid->addWidget(reset, 2, 3);
    connect(reset, &QPushButton::clicked, this, [this] { ResetDefault(); });
    EditArea().addWidget(group);
    ResetDefault();
}

void CDlgCrop::ResetDefault() {
    SetMargins({0, 0, width, height, relative->isChecked()});
}

void CDlgCrop::SetMargins(const S_CropMargins& margins) {
    left->setValue(margins.left);
    top->setValue(margins.top);
    right->setValue(margins.right);
    bottom->setValue(margins.bottom);
    relative->setChecked(margins.relative);
}

void CDlgCrop::accept() {
    for (QDoubleSpinBox* box : {left, top, right, bottom}) {
        box->interpretText();
    }
    CDlgPageRange::accept();
}

S_CropMargins CDlgCrop::Margins() const {
    return {left->value(), top->value(), right->value(), bottom->value(), relative->isChecked()};
}

} // namespace Vantrel::QST
