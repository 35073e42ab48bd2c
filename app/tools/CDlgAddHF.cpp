/*
 * Builds the dialog that collects header and footer text, alignment, font, colour and margins, and
 * packs them into one S_HeaderFooter. The constructor creates the controls inside the edit area of
 * the page-range base, then connects the two check boxes to UpdateLines, which greys out the line
 * that is switched off. Margins follow the application-wide measuring unit: the unit combo makes
 * both boxes convert, and Settings converts once more into the unit in force when it is called.
 */
#include "app/tools/CDlgAddHF.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/MeasureUnits.h"
#include "app/shell/CustomControls.h"
#include "app/tools/StandardFontNames.h"
#include "app/tools/ToolControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// The first margins: half an inch in the unit in force.
double FirstMargin() {
    switch (MeasureUnit()) {
    case 1:
        return 10;
    case 2:
        return 0.5;
    default:
        return 36;
    }
}

UnitSpinBox* MarginBox(QWidget* parent, int id) {
    auto* box = Named(new UnitSpinBox(parent), id);
    box->SetUnit(MeasureUnit());
    box->SetLimits(0, 1e12);
    box->setValue(FirstMargin());
    return box;
}

// One line's check box, edit and three alignment radios (left checked).
QLineEdit* AddLine(QWidget* parent,
                   QGridLayout& grid,
                   int row,
                   QCheckBox*& box,
                   const QString& caption,
                   int boxId,
                   int editId,
                   int firstRadio,
                   std::array<QRadioButton*, 3>& radios) {
    // The line takes two grid rows, edit on the first and radios on the second, so callers must
    // step `row` by 2. The radios use the three ids from `firstRadio` on, which have to stay free.
    box = Named(new QCheckBox(caption, parent), boxId);
    box->setChecked(true);
    auto* edit = Named(new QLineEdit(parent), editId);
    grid.addWidget(box, row, 0);
    grid.addWidget(edit, row, 1, 1, 3);
    // Header and footer radios share one parent, and Qt makes sibling radio buttons exclude each
    // other. A group for each line keeps the two choices apart; without it, picking a footer
    // alignment would clear the header's.
    auto* group = new QButtonGroup(parent);
    const QString names[] = {QStringLiteral("Left"), QStringLiteral("Center"),
                             QStringLiteral("Right")};
    for (int i = 0; i < 3; ++i) {
        radios[static_cast<std::size_t>(i)] =
            Named(new QRadioButton(names[i], parent), firstRadio + i);
        group->addButton(radios[static_cast<std::size_t>(i)], i);
        grid.addWidget(radios[static_cast<std::size_t>(i)], row + 1, 1 + i);
    }
    radios[0]->setChecked(true);
    return edit;
}

// The result is the position in the array, 0 left, 1 center, 2 right; with no radio checked it
// falls back to left.
int CheckedIndex(const std::array<QRadioButton*, 3>& radios) {
    for (int i = 0; i < 3; ++i) {
        if (radios[static_cast<std::size_t>(i)]->isChecked()) {
            return i;
        }
    }
    return 0;
}

} // namespace

// Entries are added in table order to an empty box, so a combo index is also an index into
// kStandardFontNames. Settings hands on that index and not the name, so reordering the table
// changes what a stored number means.
void FillStandardFontCombo(QComboBox& box) {
    for (const char* name : kStandardFontNames) {
        box.addItem(QString::fromLatin1(name));
    }
    box.setCurrentIndex(4);
}

CDlgAddHF::CDlgAddHF(QWidget* parent, int pageCount, int currentPage)
    : CDlgPageRange(parent, QStringLiteral("Headers and Footers"), pageCount, currentPage) {
    auto* lines = new QGroupBox(QStringLiteral("Text"), this);
    auto* grid = new QGridLayout(lines);
    headerText =
        AddLine(lines, *grid, 0, headerOn, QStringLiteral("Header"), 1758, 1759, 1769, headerAlign);
    footerText =
        AddLine(lines, *grid, 2, footerOn, QStringLiteral("Footer"), 1760, 1761, 1772, footerAlign);
    EditArea().addWidget(lines);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatGrid = new QGridLayout(format);
    fontBox = Named(new QComboBox(format), 1762);
    FillStandardFontCombo(*fontBox);
    sizeBox = Named(new QSpinBox(format), 1763);
    sizeBox->setRange(1, 720);
    sizeBox->setValue(15);
    colourBox = Named(new CColorComboBox(format), 1764);
    unitBox = Named(new QComboBox(format), 1767);
    sideMargin = MarginBox(format, 1765);
    edgeMargin = MarginBox(format, 1766);
    formatGrid->addWidget(new QLabel(QStringLiteral("Font:"), format), 0, 0);
    formatGrid->addWidget(fontBox, 0, 1);
    formatGrid->addWidget(new QLabel(QStringLiteral("Size:"), format), 0, 2);
    formatGrid->addWidget(sizeBox, 0, 3);
    formatGrid->addWidget(new QLabel(QStringLiteral("Color:"), format), 1, 0);
    formatGrid->addWidget(colourBox, 1, 1);
    formatGrid->addWidget(new QLabel(QStringLiteral("Unit:"), format), 1, 2);
    formatGrid->addWidget(unitBox, 1, 3);
    formatGrid->addWidget(new QLabel(QStringLiteral("Left & Right:"), format), 2, 0);
    formatGrid->addWidget(sideMargin, 2, 1);
    formatGrid->addWidget(new QLabel(QStringLiteral("Top & Bottom:"), format), 2, 2);
    formatGrid->addWidget(edgeMargin, 2, 3);
    EditArea().addWidget(format);

    auto* help = Named(new QLabel(QStringLiteral("You may use the following tags as part of the "
                                                 "text:\n\n&d - Date in short format\n&D - Date in "
                                                 "long format\n&t - Time\n&T - Time in 24-hour "
                                                 "format\n&f - File name\n&F - Full path file "
                                                 "name\n&p - Current page number\n&P - Total "
                                                 "number of pages\n&bnnn - Bates number\n&& - A "
                                                 "single ampersand(&)\n"),
                                  this),
                       1768);
    // Plain text keeps Qt from guessing at rich text, so the tags and line breaks show as written.
    help->setTextFormat(Qt::PlainText);
    EditArea().addWidget(help);

    // The callback uses both margin boxes, so they have to exist before the unit combo is filled.
    FillUnitCombo(*unitBox, [this] {
        sideMargin->ApplyMeasurementUnit();
        edgeMargin->ApplyMeasurementUnit();
    });
    connect(headerOn, &QCheckBox::toggled, this, [this] { UpdateLines(); });
    connect(footerOn, &QCheckBox::toggled, this, [this] { UpdateLines(); });
    SetRangeMode(PageRangeMode::AllPages);
    // The boxes were checked before their signals were connected, so the first enabled state has
    // to be set by hand.
    UpdateLines();
}

// Switching a line off only disables its controls. Text and alignment stay, and Settings still
// returns them, so a reader must look at headerOn and footerOn first.
void CDlgAddHF::UpdateLines() {
    headerText->setEnabled(headerOn->isChecked());
    footerText->setEnabled(footerOn->isChecked());
    for (int i = 0; i < 3; ++i) {
        headerAlign[static_cast<std::size_t>(i)]->setEnabled(headerOn->isChecked());
        footerAlign[static_cast<std::size_t>(i)]->setEnabled(footerOn->isChecked());
    }
}

void CDlgAddHF::SetHeaderText(const QString& text) {
    headerText->setText(text);
}

void CDlgAddHF::SetFooterText(const QString& text) {
    footerText->setText(text);
}

S_HeaderFooter CDlgAddHF::Settings() const {
    S_HeaderFooter settings;
    settings.headerOn = headerOn->isChecked();
    settings.footerOn = footerOn->isChecked();
    settings.header = headerText->text().toStdU16String();
    settings.footer = footerText->text().toStdU16String();
    settings.headerAlign = CheckedIndex(headerAlign);
    settings.footerAlign = CheckedIndex(footerAlign);
    settings.font = fontBox->currentIndex();
    settings.size = sizeBox->value();
    settings.colour = ColourValue(colourBox->Colour());
    settings.unit = MeasureUnit();
    // Each margin goes from its own box's unit to the one reported in `settings.unit`, which must
    // therefore be set first: 0.5 in a box still on inches becomes 36 when points are in force.
    settings.sideMargin = ConvertUnits(sideMargin->Unit(), settings.unit, sideMargin->value());
    settings.edgeMargin = ConvertUnits(edgeMargin->Unit(), settings.unit, edgeMargin->value());
    return settings;
}

} // namespace Vantrel::QST
