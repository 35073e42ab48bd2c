/*
 * Builds the booklet and handout dialogs on a shared base that holds sheet, scaling, margin,
 * printer mark and bleed controls. A derived constructor runs after the base has finished and puts
 * its own group into the area kept free above the OK and Cancel buttons. Lengths are made by
 * LengthBox, which also lists them so that a change of unit reaches the boxes of base and derived
 * dialog alike. On acceptance, Layout joins the shared Settings with the dialog's own values, all
 * lengths in the unit in force, into a new layout object.
 */
#include "app/tools/CDlgBookletImpose.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/MeasureUnits.h"
#include "app/edit/PaperSizes.h"
#include "app/shell/CustomControls.h"
#include "app/tools/ToolControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::QST {

namespace {

QSpinBox* Count(QWidget* parent, int id, int minimum, int maximum, int value) {
    auto* box = Named(new QSpinBox(parent), id);
    // setValue clamps to the range in force, so the range has to be set before the value.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// A labelled control fills two columns, so pairs in one row start at columns 0 and 2. The grid
// must already sit on its group box, because the label takes its parent from there; adding the
// control also moves it into that group, which is how boxes made by LengthBox leave the dialog
// itself.
void Row(QGridLayout& grid, int row, int column, const QString& label, QWidget* control) {
    grid.addWidget(new QLabel(label, grid.parentWidget()), row, column);
    grid.addWidget(control, row, column + 1);
}

} // namespace

// Limits come in inches (unit 2) and are converted, so 1 to 72 becomes 72 to 5184 in points, while
// `value` is handed over without conversion. Length boxes should be made here and not directly:
// the entry in `lengths` is what lets OnUnit convert them.
UnitSpinBox*
CDlgBookletImpose::LengthBox(int id, double value, double minInches, double maxInches) {
    auto* box = Named(new UnitSpinBox(this), id);
    box->SetUnit(MeasureUnit());
    box->SetLimits(ConvertUnits(2, MeasureUnit(), minInches),
                   ConvertUnits(2, MeasureUnit(), maxInches));
    box->setValue(value);
    lengths.push_back(box);
    return box;
}

CDlgBookletImpose::CDlgBookletImpose(QWidget* parent, const QString& caption, int startOrientation)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    // One point in inches, the unit in which LengthBox takes its limits; it serves as the lower
    // limit of margins and mark lines.
    const double point = 1.0 / 72;

    auto* sheet = new QGroupBox(QStringLiteral("Sheet"), this);
    auto* sheetGrid = new QGridLayout(sheet);
    paper = Named(new QComboBox(sheet), 1740);
    FillPaperCombo(*paper);
    const auto [letterWidth, letterHeight] = GetPaperSize(kLetterPaper, MeasureUnit());
    sheetWidth = LengthBox(1805, letterWidth, 1, 72);
    sheetHeight = LengthBox(1806, letterHeight, 1, 72);
    orientation = NamedCombo(
        sheet, 1743,
        {QStringLiteral("Auto"), QStringLiteral("Portrait"), QStringLiteral("Landscape")},
        startOrientation);
    unitBox = Named(new QComboBox(sheet), 1744);
    Row(*sheetGrid, 0, 0, QStringLiteral("Paper:"), paper);
    Row(*sheetGrid, 0, 2, QStringLiteral("Orientation:"), orientation);
    Row(*sheetGrid, 1, 0, QStringLiteral("Width:"), sheetWidth);
    Row(*sheetGrid, 1, 2, QStringLiteral("Height:"), sheetHeight);
    Row(*sheetGrid, 2, 0, QStringLiteral("Unit:"), unitBox);
    column->addWidget(sheet);

    auto* scaling = new QGroupBox(QStringLiteral("Scaling and Margins"), this);
    auto* scaleGrid = new QGridLayout(scaling);
    scaleMode = NamedCombo(
        scaling, 1800,
        {QStringLiteral("Auto"), QStringLiteral("Use Original Size"), QStringLiteral("Specified")},
        0);
    proportional = Named(new QCheckBox(QStringLiteral("Proportionally"), scaling), 1801);
    proportional->setChecked(true);
    scaleWidth = LengthBox(1807, 0, 1, 72);
    scaleHeight = LengthBox(1808, 0, 1, 72);
    marginSides = LengthBox(1765, 0.25, point, 10);
    marginEdges = LengthBox(1766, 0.25, point, 10);
    gutter = LengthBox(1809, 0.25, -10, 10);
    Row(*scaleGrid, 0, 0, QStringLiteral("Scale:"), scaleMode);
    scaleGrid->addWidget(proportional, 0, 2, 1, 2);
    Row(*scaleGrid, 1, 0, QStringLiteral("Width:"), scaleWidth);
    Row(*scaleGrid, 1, 2, QStringLiteral("Height:"), scaleHeight);
    Row(*scaleGrid, 2, 0, QStringLiteral("Left && Right:"), marginSides);
    Row(*scaleGrid, 2, 2, QStringLiteral("Top && Bottom:"), marginEdges);
    Row(*scaleGrid, 3, 0, QStringLiteral("Gutter Width:"), gutter);
    column->addWidget(scaling);

    auto* marksGroup = new QGroupBox(QStringLiteral("Printer Marks and Bleed"), this);
    auto* marksGrid = new QGridLayout(marksGroup);
    marks = NamedCombo(marksGroup, 1802,
                       {QStringLiteral("None"), QStringLiteral("Draw Crop Marks"),
                        QStringLiteral("Corner Marks Only"), QStringLiteral("Center Marks Only")},
                       0);
    offsetX = LengthBox(1811, 0.04, 0, 5);
    offsetY = LengthBox(1812, 0.04, 0, 5);
    lineLength = LengthBox(1813, 0.17, point, 5);
    lineWidth = LengthBox(1814, 0, 0, 1);
    markColour = Named(new CColorComboBox(marksGroup), 1803);
    bleedMode = NamedCombo(
        marksGroup, 1804,
        {QStringLiteral("None"), QStringLiteral("From Original PDF"), QStringLiteral("Specfied")},
        0);
    bleedSides = LengthBox(1815, 0, 0, 10);
    bleedEdges = LengthBox(1816, 0, 0, 10);
    Row(*marksGrid, 0, 0, QStringLiteral("Marks:"), marks);
    Row(*marksGrid, 0, 2, QStringLiteral("Color:"), markColour);
    Row(*marksGrid, 1, 0, QStringLiteral("X-Offset:"), offsetX);
    Row(*marksGrid, 1, 2, QStringLiteral("Y-Offset:"), offsetY);
    Row(*marksGrid, 2, 0, QStringLiteral("Line Length:"), lineLength);
    Row(*marksGrid, 2, 2, QStringLiteral("Line Width:"), lineWidth);
    Row(*marksGrid, 3, 0, QStringLiteral("Bleed:"), bleedMode);
    Row(*marksGrid, 4, 0, QStringLiteral("Left && Right:"), bleedSides);
    Row(*marksGrid, 4, 2, QStringLiteral("Top && Bottom:"), bleedEdges);
    column->addWidget(marksGroup);

    // Left empty here and filled by the derived constructors. It is added before the buttons so
    // that their group lands above OK and Cancel, although it is created later.
    ownArea = new QVBoxLayout;
    column->addLayout(ownArea);
    AddOkCancel(*this, *column);

    // OnUnit walks `lengths` when it runs, not now, so boxes that a derived constructor adds later
    // are converted too.
    FillUnitCombo(*unitBox, [this] { OnUnit(); });
    connect(paper, &QComboBox::currentIndexChanged, this, [this] { OnPaperChanged(); });
    for (QComboBox* box : {scaleMode, marks, bleedMode}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateStates(); });
    }
    // None of the slots has run yet, so the starting enabled states are set by this call,
    // including those of the sheet boxes.
    UpdateStates();
}

// The combo index is passed on as the paper number, so the entries from FillPaperCombo must keep
// the order GetPaperSize expects. Width and height can be typed only for the custom paper.
void CDlgBookletImpose::OnPaperChanged() {
    const bool custom = paper->currentIndex() == kCustomPaper;
    sheetWidth->setEnabled(custom);
    sheetHeight->setEnabled(custom);
    const auto [w, h] = GetPaperSize(paper->currentIndex(), MeasureUnit());
    sheetWidth->setValue(w);
    sheetHeight->setValue(h);
}

void CDlgBookletImpose::OnUnit() {
    for (UnitSpinBox* box : lengths) {
        box->ApplyMeasurementUnit();
    }
    // A named paper gets its size again from the table in the new unit, replacing the converted
    // figure. A custom size has no table entry to return to and keeps its conversion.
    if (paper->currentIndex() != kCustomPaper) {
        const auto [w, h] = GetPaperSize(paper->currentIndex(), MeasureUnit());
        sheetWidth->setValue(w);
        sheetHeight->setValue(h);
    }
    // Called last, so that it finds the listed boxes and the sheet size already in the new unit.
    OnUnitChanged();
}

// Works out the states from the current choices alone, so it may be called at any time.
// Proportional scaling has no use at original size (1), and the scale lengths count only when
// specified (2). Disabled boxes keep their values and Settings still returns them, so a reader has
// to check the mode that goes with them.
void CDlgBookletImpose::UpdateStates() {
    const int scale = scaleMode->currentIndex();
    proportional->setEnabled(scale != 1);
    scaleWidth->setEnabled(scale == 2);
    scaleHeight->setEnabled(scale == 2);
    const bool withMarks = marks->currentIndex() != 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{offsetX, offsetY, lineLength, lineWidth, markColour}) {
        control->setEnabled(withMarks);
    }
    bleedSides->setEnabled(bleedMode->currentIndex() == 2);
    bleedEdges->setEnabled(bleedMode->currentIndex() == 2);
    sheetWidth->setEnabled(paper->currentIndex() == kCustomPaper);
    sheetHeight->setEnabled(paper->currentIndex() == kCustomPaper);
}

void CDlgBookletImpose::SetMarks(int value) {
    // A changed index fires the slot connected in the constructor, so the mark boxes are enabled
    // or disabled without a further call.
    marks->setCurrentIndex(value);
}

void CDlgBookletImpose::SetOrientation(int value) {
    orientation->setCurrentIndex(value);
}

// Portrait makes the shorter side the width and landscape the longer one: 11 by 8.5 becomes 8.5 by
// 11 in portrait and stays as it is in landscape. Auto keeps the sides as entered. The result is
// still in the boxes' own unit.
std::pair<double, double> CDlgBookletImpose::SheetSize() const {
    const double w = sheetWidth->value();
    const double h = sheetHeight->value();
    switch (orientation->currentIndex()) {
    case 1:
        return {std::min(w, h), std::max(w, h)};
    case 2:
        return {std::max(w, h), std::min(w, h)};
    default:
        return {w, h};
    }
}

S_ImposeSettings CDlgBookletImpose::Settings() const {
    S_ImposeSettings s;
    // Set before anything else, since the lambda below holds `s` by reference and converts into
    // this unit.
    s.unit = MeasureUnit();
    // Every box converts its value into the unit in force.
    const auto value = [&s](const UnitSpinBox* box) {
        return ConvertUnits(box->Unit(), s.unit, box->value());
    };
    const auto [w, h] = SheetSize();
    // The sides may have changed places in SheetSize, so `w` can come from the height box.
    // Converting it with the width box's unit works because OnUnit switches both boxes together.
    s.sheetWidth = ConvertUnits(sheetWidth->Unit(), s.unit, w);
    s.sheetHeight = ConvertUnits(sheetHeight->Unit(), s.unit, h);
    s.scaleMode = scaleMode->currentIndex();
    s.scaleWidth = value(scaleWidth);
    s.scaleHeight = value(scaleHeight);
    s.proportional = proportional->isChecked();
    s.marginSides = value(marginSides);
    s.marginEdges = value(marginEdges);
    s.gutter = value(gutter);
    s.marks = marks->currentIndex();
    s.markOffsetX = value(offsetX);
    s.markOffsetY = value(offsetY);
    s.lineLength = value(lineLength);
    s.lineWidth = value(lineWidth);
    s.markColour = ColourValue(markColour->Colour());
    s.bleedMode = bleedMode->currentIndex();
    s.bleedSides = value(bleedSides);
    s.bleedEdges = value(bleedEdges);
    return s;
}

CDlgBooklet::CDlgBooklet(QWidget* parent, int pageCount)
    : CDlgBookletImpose(parent, QStringLiteral("Booklet"), 2) {
    auto* group = new QGroupBox(QStringLiteral("Booklet"), this);
    auto* grid = new QGridLayout(group);
    binding = NamedCombo(group, 1817, {QStringLiteral("Normal"), QStringLiteral("Book")}, 0);
    creep = LengthBox(1819, 0, 0, 5);
    // At least 1, so that the range stays valid for a document without pages. The start value is 5
    // or the page count if that is smaller: 3 pages start at 3, and 0 pages at 1.
    const int pages = std::max(1, pageCount);
    sheetsPerFold = Count(group, 1820, 1, pages, std::min(5, pages));
    fillUp = Named(new QCheckBox(QStringLiteral("Fill Up Last Fold"), group), 1818);
    Row(*grid, 0, 0, QStringLiteral("Binding:"), binding);
    Row(*grid, 0, 2, QStringLiteral("Creep:"), creep);
    Row(*grid, 1, 0, QStringLiteral("Sheets per Fold:"), sheetsPerFold);
    grid->addWidget(fillUp, 1, 2, 1, 2);
    OwnArea().addWidget(group);
    // Fold size and filling up apply to the "Book" binding (1) alone. The lambda runs on each
    // change of binding and once below for the starting state.
    const auto update = [this] {
        sheetsPerFold->setEnabled(binding->currentIndex() == 1);
        fillUp->setEnabled(binding->currentIndex() == 1);
    };
    connect(binding, &QComboBox::currentIndexChanged, this, update);
    update();
}

void CDlgBooklet::SetBinding(int value) {
    binding->setCurrentIndex(value);
}

// Each call makes a new layout that the caller owns. Creep is converted here because Settings
// covers the shared boxes only; both use MeasureUnit(), so the two structures agree. The fold
// values are passed on even while their controls are disabled.
std::unique_ptr<C_ImposeLayout> CDlgBooklet::Layout() const {
    S_BookletSettings booklet;
    booklet.binding = binding->currentIndex();
    booklet.creep = ConvertUnits(creep->Unit(), MeasureUnit(), creep->value());
    booklet.sheetsPerFold = sheetsPerFold->value();
    booklet.fillUpLastFold = fillUp->isChecked();
    return std::make_unique<C_BookletLayout>(Settings(), booklet);
}

CDlgImpose::CDlgImpose(QWidget* parent)
    : CDlgBookletImpose(parent, QStringLiteral("Handout Formatting"), 0) {
    // The gutter position starts at "No Gutter", and its signal is connected only further down, so
    // the shared gutter box is switched off by hand.
    GutterBox().setEnabled(false);
    auto* group = new QGroupBox(QStringLiteral("Handout"), this);
    auto* grid = new QGridLayout(group);
    layout =
        NamedCombo(group, 1823,
                   {QStringLiteral("2 pages per handout"), QStringLiteral("4 pages per handout"),
                    QStringLiteral("8 pages per handout"), QStringLiteral("Custom")},
                   1);
    rows = Count(group, 1838, 1, 100, 2);
    columns = Count(group, 1839, 1, 100, 2);
    // About a tenth of an inch in each unit: 7 points, 2.5 millimetres or 0.1 inch. It is chosen
    // by unit because LengthBox does not convert its start value.
    const double spacing = MeasureUnit() == 0 ? 7 : (MeasureUnit() == 1 ? 2.5 : 0.1);
    horizontalSpacing = LengthBox(1836, spacing, 0, 10);
    verticalSpacing = LengthBox(1835, spacing, 0, 10);
    gutterPosition =
        NamedCombo(group, 1827,
                   {QStringLiteral("No Gutter"), QStringLiteral("Left"), QStringLiteral("Top"),
                    QStringLiteral("Right"), QStringLiteral("Bottom")},
                   0);
    repeat = NamedCombo(
        group, 1831, {QStringLiteral("None"), QStringLiteral("Auto"), QStringLiteral("Specified")},
        0);
    copies = Count(group, 1837, 1, 100, 1);
    ordering = NamedCombo(group, 1829,
                          {QStringLiteral("Across (Sequential)"),
                           QStringLiteral("Down (Sequential)"), QStringLiteral("Stack")},
                          0);
    doubleSided = NamedCombo(
        group, 1833,
        {QStringLiteral("None"), QStringLiteral("Front & Back"), QStringLiteral("Gutter Only")}, 0);
    Row(*grid, 0, 0, QStringLiteral("Layout:"), layout);
    Row(*grid, 0, 2, QStringLiteral("Page Ordering:"), ordering);
    Row(*grid, 1, 0, QStringLiteral("Rows:"), rows);
    Row(*grid, 1, 2, QStringLiteral("Columns:"), columns);
    Row(*grid, 2, 0, QStringLiteral("Horizontal:"), horizontalSpacing);
    Row(*grid, 2, 2, QStringLiteral("Vertical:"), verticalSpacing);
    Row(*grid, 3, 0, QStringLiteral("Gutter:"), gutterPosition);
    Row(*grid, 3, 2, QStringLiteral("Double Sided:"), doubleSided);
    Row(*grid, 4, 0, QStringLiteral("Repeat:"), repeat);
    Row(*grid, 4, 2, QStringLiteral("Copies:"), copies);
    OwnArea().addWidget(group);
    connect(layout, &QComboBox::currentIndexChanged, this, [this] { UpdateGrid(); });
    connect(repeat, &QComboBox::currentIndexChanged, this, [this] { UpdateGrid(); });
    connect(gutterPosition, &QComboBox::currentIndexChanged, this,
            [this] { GutterBox().setEnabled(gutterPosition->currentIndex() != 0); });
    UpdateGrid();
}

void CDlgImpose::UpdateGrid() {
    const int preset = layout->currentIndex();
    rows->setEnabled(preset == 3);
    columns->setEnabled(preset == 3);
    // Both tables are indexed by the layout combo: 1 by 2, 2 by 2 and 2 by 4 give the 2, 4 and 8
    // pages of its captions. A further preset needs an entry in each table, a place before
    // "Custom" and a new value for the 3 tested here. "Custom" leaves the last numbers as a
    // starting point.
    constexpr int kPresetRows[] = {1, 2, 2};
    constexpr int kPresetColumns[] = {2, 2, 4};
    if (preset < 3) {
        rows->setValue(kPresetRows[preset]);
        columns->setValue(kPresetColumns[preset]);
    }
    // Runs after the grid is set, because "Auto" multiplies the new rows and columns: choosing 8
    // pages gives 2 * 4 = 8 copies. The cap of 100 matches the range of the box. "Specified"
    // leaves the number to the user.
    copies->setEnabled(repeat->currentIndex() == 2);
    if (repeat->currentIndex() == 0) {
        copies->setValue(1);
    } else if (repeat->currentIndex() == 1) {
        copies->setValue(std::min(100, rows->value() * columns->value()));
    }
}

void CDlgImpose::SetLayoutPreset(int preset) {
    // The combo's signal brings UpdateGrid into play, so rows, columns and copies follow when the
    // preset changes.
    layout->setCurrentIndex(preset);
}

void CDlgImpose::SetDoubleSided(int mode) {
    doubleSided->setCurrentIndex(mode);
}

// The preset itself is not passed on; UpdateGrid has already turned it into rows and columns. The
// gutter is split: its position goes into the handout values, while its width comes from the
// shared box through Settings.
std::unique_ptr<C_ImposeLayout> CDlgImpose::Layout() const {
    S_HandoutSettings handout;
    handout.rows = rows->value();
    handout.columns = columns->value();
    handout.horizontalSpacing =
        ConvertUnits(horizontalSpacing->Unit(), MeasureUnit(), horizontalSpacing->value());
    handout.verticalSpacing =
        ConvertUnits(verticalSpacing->Unit(), MeasureUnit(), verticalSpacing->value());
    handout.gutterPosition = gutterPosition->currentIndex();
    handout.copies = copies->value();
    handout.ordering = ordering->currentIndex();
    handout.doubleSided = doubleSided->currentIndex();
    return std::make_unique<C_HandoutLayout>(Settings(), handout);
}

} // namespace Vantrel::QST
