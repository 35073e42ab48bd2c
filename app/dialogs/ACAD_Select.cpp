/*
 * Lets the user choose the settings of an AutoCAD conversion and keeps them as defaults in a
 * registry section. The constructor loads the saved choice and shows it in the controls; accepting
 * reads the controls back, checks the typed numbers first, and saves when the keep box is checked.
 * Format, colors, units, line width and merging are saved, while the insertion point and scale
 * start at 0, 0 and 1 for each dialog. Loading and saving share the value names, so both must
 * agree on what 0 and 1 mean.
 */
#include "app/dialogs/ACAD_Select.h"

#include "app/dialogs/OptionNumbers.h"
#include "app/shell/MessageBoxes.h"
#include "common/CWinRegKey.h"
#include "common/MessageBoxModel.h"
#include "convert/model/ConversionOptionRanges.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

constexpr std::u16string_view kDxfValue = u"bAcadDXF";
constexpr std::u16string_view kRgbValue = u"bAcadColorRGB";
constexpr std::u16string_view kUnitsValue = u"bAcadUnitsMM";
constexpr std::u16string_view kZeroWidthValue = u"bZeroWidthForAcadLines";
constexpr std::u16string_view kMergeValue = u"bAcadMergeSegments";
constexpr std::uint32_t kMissing = 0xFFFFFFFFU; // the profile default -1

// A value that cannot be read comes back as kMissing, which equals neither 0 nor 1, so the
// caller's comparison decides the default.
std::uint32_t Read(Common::CWinRegKey& section, std::u16string_view name) {
    std::uint32_t value = 0;
    return section.ReadDWORD(std::u16string(name), value) ? value : kMissing;
}

QRadioButton* Radio(const QString& text, int id, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QStringLiteral("ctl%1").arg(id));
    return radio;
}

// A group of two choices, one at a time.
QGroupBox* Pair(const QString& title, QRadioButton* first, QRadioButton* second, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    // Adding a radio to this layout moves it from the dialog to the group box, so it no longer
    // shares a parent with the other pairs.
    layout->addWidget(first);
    layout->addWidget(second);
    auto* exclusive = new QButtonGroup(group);
    exclusive->addButton(first);
    exclusive->addButton(second);
    return group;
}

QLineEdit* NumberEdit(const QString& text, int id, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    edit->setMinimumWidth(90);
    return edit;
}

} // namespace

// The comparisons differ to give each setting its default when nothing is stored: DXF, standard
// colors, millimeters, line width from the PDF and no merging. Testing isDwg with != 1 instead
// would turn a missing value into DWG.
S_AcadChoice LoadAcadChoice(Common::CWinRegKey& section) {
    S_AcadChoice choice;
    choice.isDwg = Read(section, kDxfValue) == 0;
    choice.isRgbPalette = Read(section, kRgbValue) == 1;
    choice.unitsMM = Read(section, kUnitsValue) != 0;
    choice.zeroWidthLines = Read(section, kZeroWidthValue) == 1;
    choice.mergeSegments = Read(section, kMergeValue) == 1;
    return choice;
}

// The stored format flag means DXF, the opposite of isDwg, so it is inverted here and again on
// loading: DWG is written as 0 and read back by == 0.
void SaveAcadChoice(Common::CWinRegKey& section, const S_AcadChoice& choice) {
    const std::pair<std::u16string_view, bool> values[] = {
        {kDxfValue, !choice.isDwg},          {kRgbValue, choice.isRgbPalette},
        {kUnitsValue, choice.unitsMM},       {kZeroWidthValue, choice.zeroWidthLines},
        {kMergeValue, choice.mergeSegments},
    };
    for (const auto& [name, on] : values) {
        // A failed write is ignored, so the choice still holds for this conversion but may not be
        // there next time.
        static_cast<void>(section.WriteDWORD(std::u16string(name), on ? 1U : 0U));
    }
}

// Returns the warning to show, or nullopt once all three numbers are stored. The scale is checked
// first, so when the scale and a coordinate are both bad, the user sees the scale warning.
std::optional<std::u16string> TakeAcadNumbers(const std::string& x,
                                              const std::string& y,
                                              const std::string& scale,
                                              S_AcadChoice& choice) {
    const std::optional<double> scaleValue = ReadOptionNumber(scale);
    if (!scaleValue || !kAcadScaleRange.Contains(*scaleValue)) {
        return u"The scale should not be less than 0.00001 and greater than 100,000";
    }
    const std::optional<double> xValue = ReadOptionNumber(x);
    const std::optional<double> yValue = ReadOptionNumber(y);
    if (!xValue || !yValue || !kAcadInsertRange.Contains(*xValue) ||
        !kAcadInsertRange.Contains(*yValue)) {
        return u"The transition values cannot be greater than 100,000,000";
    }
    // Stored after the last check, so a refusal leaves the caller's choice untouched.
    choice.scale = *scaleValue;
    choice.insertX = *xValue;
    choice.insertY = *yValue;
    return std::nullopt;
}

// The section passed to LoadAcadChoice is the constructor's parameter, which hides the member, so
// loading doesn't depend on the order in which the members are initialized.
ACAD_Select::ACAD_Select(QWidget* parent, Common::CWinRegKey& section)
    : QDialog(parent), section(section), choice(LoadAcadChoice(section)) {
    setObjectName(QStringLiteral("ACAD_Select"));
    setWindowTitle(QStringLiteral("Convert to AutoCAD"));
    dxf = Radio(QStringLiteral("DXF"), 1882, this);
    dwg = Radio(QStringLiteral("DWG"), 1888, this);
    standard = Radio(QStringLiteral("Standard"), 1184, this);
    rgb = Radio(QStringLiteral("RGB"), 1197, this);
    millimeters = Radio(QStringLiteral("Millimeters"), 1217, this);
    inches = Radio(QStringLiteral("Inches"), 1229, this);
    fromPdf = Radio(QStringLiteral("From PDF"), 1231, this);
    zero = Radio(QStringLiteral("Zero"), 1232, this);

    // These start texts are fixed and don't come from the loaded choice.
    x = NumberEdit(QStringLiteral("0.0"), 1915, this);
    y = NumberEdit(QStringLiteral("0.0"), 1917, this);
    scale = NumberEdit(QStringLiteral("1.0"), 1918, this);
    auto* placement = new QGroupBox(QStringLiteral("Insertion Point and Scale"), this);
    auto* numbers = new QFormLayout(placement);
    numbers->addRow(QStringLiteral("X="), x);
    numbers->addRow(QStringLiteral("Y="), y);
    numbers->addRow(QStringLiteral("Scale="), scale);

    merge = new QCheckBox(QStringLiteral("Merge connected segments into &polyline"), this);
    merge->setObjectName(QStringLiteral("ctl1914"));
    merge->setChecked(choice.mergeSegments);
    keepDefault = new QCheckBox(QStringLiteral("&Keep current settings as default"), this);
    keepDefault->setObjectName(QStringLiteral("ctl1147"));
    keepDefault->setChecked(true);

    auto* convert = new QPushButton(QStringLiteral("Con&vert"), this);
    convert->setObjectName(QStringLiteral("convert"));
    convert->setDefault(true);
    // Convert goes through this class's accept, which may keep the dialog open, while Cancel goes
    // straight to reject and changes neither the choice nor the saved defaults.
    connect(convert, &QPushButton::clicked, this, &ACAD_Select::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QGridLayout;
    groups->addWidget(Pair(QStringLiteral("Format"), dxf, dwg, this), 0, 0);
    groups->addWidget(Pair(QStringLiteral("Colors"), standard, rgb, this), 0, 1);
    groups->addWidget(Pair(QStringLiteral("Units"), millimeters, inches, this), 1, 0);
    groups->addWidget(Pair(QStringLiteral("Line Width"), fromPdf, zero, this), 1, 1);
    groups->addWidget(placement, 2, 0, 1, 2);
    // Checked once each pair is in its own group, which makes it exclusive.
    (choice.isDwg ? dwg : dxf)->setChecked(true);
    (choice.isRgbPalette ? rgb : standard)->setChecked(true);
    (choice.unitsMM ? millimeters : inches)->setChecked(true);
    (choice.zeroWidthLines ? zero : fromPdf)->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(convert);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(merge);
    layout->addWidget(keepDefault);
    layout->addLayout(buttons);
}

void ACAD_Select::accept() {
    // Works on a copy, so a refused number leaves the member choice as it was.
    S_AcadChoice taken = choice;
    if (const std::optional<std::u16string> warning = TakeAcadNumbers(
            x->text().toStdString(), y->text().toStdString(), scale->text().toStdString(), taken)) {
        ShowMessageBox(this, u"Warning", *warning, Common::kMbOk | Common::kMbIconWarning);
        // Returning before QDialog::accept keeps the dialog open with the typed texts, so the user
        // can correct them.
        return;
    }
    // One radio of a pair is enough to read, because the pair is exclusive and one of the two was
    // checked at the start.
    taken.isDwg = dwg->isChecked();
    taken.isRgbPalette = rgb->isChecked();
    taken.unitsMM = millimeters->isChecked();
    taken.zeroWidthLines = zero->isChecked();
    taken.mergeSegments = merge->isChecked();
    choice = taken;
    // Without the check the choice applies to this conversion alone, and the stored defaults stay
    // as they are.
    if (keepDefault->isChecked()) {
        SaveAcadChoice(section, choice);
    }
    QDialog::accept();
}

} // namespace Vantrel::QST
