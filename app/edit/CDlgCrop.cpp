/*
 * Lets the user choose pages and the rectangle they are cropped to. All four edges are measured
 * from the page's left or top side, so an uncropped page has 0, 0, width and height. Callers deal
 * in points, while the boxes hold values in the chosen unit: SetMargins converts on the way in and
 * Margins on the way out. The page size given at construction serves as the boxes' limit, as the
 * reset value and as the exact size for an edge at its limit.
 */
#include "app/edit/CDlgCrop.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/MeasureUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// An edge box from 0 to `maximum` points, shown in MeasureUnit().
UnitSpinBox* EdgeBox(QWidget* parent, int id, double maximum) {
    // The limits are given in points, so the box is put into unit 0 before them and goes over to
    // the chosen unit afterwards.
    auto* box = Named(new UnitSpinBox(parent), id);
    box->SetUnit(0);
    box->SetLimits(0, maximum);
    box->ApplyMeasurementUnit();
    return box;
}

} // namespace

CDlgCrop::CDlgCrop(QWidget* parent, int pageCount, int currentPage, double width, double height)
    : CDlgPageRange(parent, QStringLiteral("Crop Pages"), pageCount, currentPage), width(width),
      height(height) {
    auto* group = new QGroupBox(QStringLiteral("Margins"), this);
    auto* grid = new QGridLayout(group);
    left = EdgeBox(group, 1749, width);
    // Limited by the full width like the left edge, since it is a position from the left side and
    // not a distance from the right one.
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
    grid->addWidget(new QLabel(QStringLiteral("Default (top/left) = 0.00"), group), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Default (right/bottom) = page dimensions (e.g. "
                                              "8.5\u201D X 11\u201D)"),
                               group),
                    3, 0, 1, 4);
    relative =
        Named(new QCheckBox(QStringLiteral("Apply to prior cropping rectangle"), group), 1752);
    grid->addWidget(relative, 4, 0, 1, 3);
    auto* reset = Named(new QPushButton(QStringLiteral("Reset Default"), group), 1754);
    grid->addWidget(reset, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Unit:"), group), 5, 0);
    unit = Named(new QComboBox(group), 1753);
    // The callback goes through all four boxes, so the combo is filled only after they exist.
    FillUnitCombo(*unit, [this] { OnUnitChanged(); });
    grid->addWidget(unit, 5, 1);
    connect(reset, &QPushButton::clicked, this, [this] { ResetDefault(); });
    EditArea().addWidget(group);
    // Comes last because it sets every box and reads the `relative` check box.
    ResetDefault();
}

void CDlgCrop::OnUnitChanged() {
    for (UnitSpinBox* box : {left, top, right, bottom}) {
        box->ApplyMeasurementUnit();
    }
}

void CDlgCrop::SetUnit(int value) {
    // Goes through the combo so that its change handling converts the boxes; choosing the unit
    // already shown changes nothing.
    unit->setCurrentIndex(value);
}

void CDlgCrop::ResetDefault() {
    // A page of 612 by 792 points gets left 0, top 0, right 612 and bottom 792. The check box
    // keeps its state.
    SetMargins({0, 0, width, height, relative->isChecked()});
}

void CDlgCrop::SetMargins(const S_CropMargins& margins) {
    const std::pair<UnitSpinBox*, double> edges[] = {
        {left, margins.left}, {top, margins.top}, {right, margins.right}, {bottom, margins.bottom}};
    for (const auto& [box, points] : edges) {
        // Converts from points (unit 0) to the unit the box shows now: 72 points become 1 in a box
        // set to inches.
        box->setValue(ConvertUnits(0, box->Unit(), points));
    }
    relative->setChecked(margins.relative);
}

void CDlgCrop::accept() {
    for (UnitSpinBox* box : {left, top, right, bottom}) {
        // Text still being edited becomes the box's value before the dialog closes, so that
        // Margins() returns what was typed.
        box->interpretText();
    }
    CDlgPageRange::accept();
}

S_CropMargins CDlgCrop::Margins() const {
    // A box at its upper limit stands for the page's whole size (not its rounded value).
    const auto edge = [](const UnitSpinBox* box, double whole) {
        // A page 595.28 points wide, shown as 8.27 inches, would come back as 595.44 points, wider
        // than the page; at the limit the exact size is returned instead. Left and top need no
        // such step for their default, as zero is zero in every unit.
        return box->value() >= box->maximum() ? whole : box->Points();
    };
    return {left->Points(), top->Points(), edge(right, width), edge(bottom, height),
            relative->isChecked()};
}

} // namespace Vantrel::QST
