/*
 * Asks for a new page size and for how the page content should follow it, on top of the shared
 * page-range block. The paper list drives the size boxes: a named paper fills and locks them, and
 * the custom row opens them for typing. A change of unit passes through the boxes first and then,
 * for a named paper, through the paper list again. The result is read from the widgets, as a size
 * in points and a scaling mode.
 */
#include "app/edit/CDlgResize.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/MeasureUnits.h"
#include "app/edit/PaperSizes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// The new page is between one inch and 72 inches on each side.
constexpr double kMinimumInches = 1;
constexpr double kMaximumInches = 72;

// The limits are converted to the box's unit, so they stay the same lengths whichever unit is in
// use. The box starts disabled, and OnPaperChanged opens it for a custom size.
UnitSpinBox* SizeBox(QWidget* parent, int id) {
    auto* box = Named(new UnitSpinBox(parent), id);
    box->SetUnit(MeasureUnit());
    box->SetLimits(ConvertUnits(2, MeasureUnit(), kMinimumInches),
                   ConvertUnits(2, MeasureUnit(), kMaximumInches));
    box->setEnabled(false);
    return box;
}

} // namespace

CDlgResize::CDlgResize(QWidget* parent, int pageCount, int currentPage)
    : CDlgPageRange(parent, QStringLiteral("Resize Pages"), pageCount, currentPage) {
    auto* sizeGroup = new QGroupBox(QStringLiteral("Page Size"), this);
    auto* grid = new QGridLayout(sizeGroup);
    paper = Named(new QComboBox(sizeGroup), 1740);
    FillPaperCombo(*paper);
    width = SizeBox(sizeGroup, 1741);
    height = SizeBox(sizeGroup, 1742);
    orientation = Named(new QComboBox(sizeGroup), 1743);
    // The row number is passed to TargetPageSize as it is, so the order of these entries must not
    // change.
    orientation->addItems(
        {QStringLiteral("Auto"), QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    unit = Named(new QComboBox(sizeGroup), 1744);
    grid->addWidget(new QLabel(QStringLiteral("Paper:"), sizeGroup), 0, 0);
    grid->addWidget(paper, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Orientation:"), sizeGroup), 0, 2);
    grid->addWidget(orientation, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Width:"), sizeGroup), 1, 0);
    grid->addWidget(width, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height:"), sizeGroup), 1, 2);
    grid->addWidget(height, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Unit:"), sizeGroup), 2, 0);
    grid->addWidget(unit, 2, 1);
    EditArea().addWidget(sizeGroup);

    auto* scaleGroup = new QGroupBox(QStringLiteral("Page Content"), this);
    auto* column = new QVBoxLayout(scaleGroup);
    const QString captions[] = {QStringLiteral("Maintain Original Size"),
                                QStringLiteral("Scale Proportionally"),
                                QStringLiteral("Stretch to Fit")};
    // The button order has to match ContentScaling, because Scaling and SetScaling convert between
    // index and value directly. Control ids run from 1745 for the first button.
    for (std::size_t index = 0; index < scaling.size(); ++index) {
        scaling[index] =
            Named(new QRadioButton(captions[index], scaleGroup), 1745 + static_cast<int>(index));
        column->addWidget(scaling[index]);
    }
    scaling[1]->setChecked(true);
    EditArea().addWidget(scaleGroup);

    // The callback uses paper, width and height, so they must exist by now.
    FillUnitCombo(*unit, [this] { OnUnitChanged(); });
    connect(paper, &QComboBox::currentIndexChanged, this, [this] { OnPaperChanged(); });
    // The list was filled before the signal was connected, so the first paper's size has to be
    // shown by hand.
    OnPaperChanged();
}

void CDlgResize::OnPaperChanged() {
    const int row = paper->currentIndex();
    const bool custom = row == kCustomPaper;
    width->setEnabled(custom);
    height->setEnabled(custom);
    // Asks for the size in the unit the boxes show, so the numbers need no conversion.
    const auto [w, h] = GetPaperSize(row, width->Unit());
    width->setValue(w);
    height->setValue(h);
}

void CDlgResize::OnUnitChanged() {
    // Both boxes must switch first, as OnPaperChanged reads the unit back from the width box.
    width->ApplyMeasurementUnit();
    height->ApplyMeasurementUnit();
    // A named paper shows its own column of the new unit, not a converted value.
    if (paper->currentIndex() != kCustomPaper) {
        OnPaperChanged();
    }
}

void CDlgResize::SetPaper(int row) {
    paper->setCurrentIndex(row);
}

// The paper goes first: changing it runs OnPaperChanged, which would overwrite a size set earlier.
// The numbers are taken in the unit the boxes show at that moment.
void CDlgResize::SetCustomSize(double w, double h) {
    paper->setCurrentIndex(kCustomPaper);
    width->setValue(w);
    height->setValue(h);
}

void CDlgResize::SetOrientation(int value) {
    orientation->setCurrentIndex(value);
}

void CDlgResize::SetUnit(int value) {
    unit->setCurrentIndex(value);
}

void CDlgResize::SetScaling(ContentScaling value) {
    scaling[static_cast<std::size_t>(value)]->setChecked(true);
}

// Points make the result independent of the chosen unit.
std::pair<double, double> CDlgResize::TargetPageSizePoints() const {
    return TargetPageSize(width->Points(), height->Points(), orientation->currentIndex());
}

ContentScaling CDlgResize::Scaling() const {
    for (std::size_t index = 0; index < scaling.size(); ++index) {
        if (scaling[index]->isChecked()) {
            return static_cast<ContentScaling>(index);
        }
    }
    // Reached only if no button is checked.
    return ContentScaling::Proportional;
}

void CDlgResize::accept() {
    // Commits typed sizes before the base class checks the pages and closes the dialog.
    width->interpretText();
    height->interpretText();
    CDlgPageRange::accept();
}

} // namespace Vantrel::QST
