/*
 * Builds the controls the two stamp panels have in common and turns their state into plain values
 * for the stamping code. The derived panel calls BuildPanel once, handing in two callbacks that
 * add its own blocks; until then the control pointers are null, and the other methods use them
 * unchecked. Afterwards signals keep the panel consistent: a changed mode button decides which
 * page fields are enabled, and a changed unit converts the two offsets. PageList and Placement
 * read the widgets at the moment of the call, so the widgets themselves are the stored settings,
 * apart from offsetUnit, which records the unit the offset numbers are in.
 */
#include "app/tools/C_StampPanel.h"

#include "app/edit/EditDialogParts.h"
#include "app/edit/MeasureUnits.h"
#include "app/tools/ToolControls.h"
#include "platform/ui/CommandBinder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The range has to be set before the value: a new spin box spans 0 to 99, so the opacity's
// starting 100 would be cut to 99 if the order were turned round.
QSpinBox* IntSpin(QWidget* parent, int id, int minimum, int maximum, int value) {
    auto* spin = Named(new QSpinBox(parent), id);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

// Starts at 0 and takes negative offsets. Two decimals are kept, so an offset converted to another
// unit is rounded to hundredths of that unit.
QDoubleSpinBox* OffsetSpin(QWidget* parent, int id) {
    auto* spin = Named(new QDoubleSpinBox(parent), id);
    spin->setRange(-1000, 1000);
    spin->setDecimals(2);
    spin->setSingleStep(0.5);
    return spin;
}

} // namespace

// Only stores what BuildPanel needs later. No control is made here, because the content and sizing
// blocks come from the derived class, which is not yet constructed at this point.
C_StampPanel::C_StampPanel(int index,
                           std::uint16_t templateId,
                           const QString& title,
                           Ui::CommandBinder& binder,
                           std::uint32_t applyCommand,
                           const S_Ids& ids,
                           QWidget* parent)
    : C_SidePanel(index, templateId, title, parent), binder(binder), applyCommand(applyCommand),
      ids(ids) {}

// The label keeps this font because the font loop at the end of BuildPanel passes over labels. The
// size is in pixels, so it does not scale with the font resolution as a point size would.
QLabel* C_StampPanel::Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::ExtraBold);
    label->setFont(font);
    return label;
}

// Both callbacks run at once, inside this call, and add to the same column, so the order of the
// calls here is the order on screen. Call it a single time per panel: it installs the panel's
// layout, and a widget accepts just one.
void C_StampPanel::BuildPanel(const QString& applyText,
                              const std::function<void(QVBoxLayout&)>& addContent,
                              const std::function<void(QVBoxLayout&)>& addSizing) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 24, 10, 10);
    column->setSpacing(6);
    column->addWidget(SeparatorLine(this));
    addContent(*column);

    // The apply button beside the page range.
    auto* band = new QHBoxLayout;
    auto* apply = Named(new QPushButton(applyText, this), ids.apply);
    apply->setFixedSize(100, 73);
    binder.BindButton(apply, applyCommand);
    band->addWidget(apply, 0, Qt::AlignTop);
    auto* range = new QGridLayout;
    range->setHorizontalSpacing(4);
    const QString names[] = {QStringLiteral("Current Page"), QStringLiteral("Pages"),
                             QStringLiteral("Page Range"), QStringLiteral("Specific Range:")};
    // The group makes the four buttons exclude one another and keeps them apart from radio buttons
    // a derived panel may put under the same parent. It is owned by the panel.
    auto* group = new QButtonGroup(this);
    const QStringList parities{QStringLiteral("All"), QStringLiteral("Odd"),
                               QStringLiteral("Even")};
    // The index i is the mode number used throughout: 0 current page, 1 pages, 2 page range, 3
    // specific range. The toggled signal is connected while the fields OnRangeMode touches are
    // still null, which works because no button is checked until the end of BuildPanel.
    for (int i = 0; i < 4; ++i) {
        modes[static_cast<std::size_t>(i)] =
            Named(new QRadioButton(names[i], this), ids.modes[static_cast<std::size_t>(i)]);
        group->addButton(modes[static_cast<std::size_t>(i)], i);
        connect(modes[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this] { OnRangeMode(); });
    }
    pagesParity = NamedCombo(this, ids.pagesParity, parities, 0);
    fromBox = IntSpin(this, ids.from, 1, 99999, 1);
    toBox = IntSpin(this, ids.to, 1, 99999, 1);
    rangeParity = NamedCombo(this, ids.rangeParity, parities, 0);
    listEdit = Named(new QLineEdit(this), ids.list);
    range->addWidget(modes[0], 0, 0, 1, 4);
    range->addWidget(modes[1], 1, 0, 1, 2);
    range->addWidget(pagesParity, 1, 2, 1, 2);
    range->addWidget(modes[2], 2, 0, 1, 4);
    range->addWidget(fromBox, 3, 0);
    range->addWidget(new QLabel(QStringLiteral("to"), this), 3, 1);
    range->addWidget(toBox, 3, 2, 1, 2);
    range->addWidget(new QLabel(QStringLiteral("Apply Range To:"), this), 4, 0, 1, 2);
    range->addWidget(rangeParity, 4, 2, 1, 2);
    range->addWidget(modes[3], 5, 0, 1, 4);
    range->addWidget(listEdit, 6, 0, 1, 4);
    band->addLayout(range, 1);
    column->addLayout(band);

    column->addWidget(SeparatorLine(this));
    column->addWidget(Heading(QStringLiteral("Text Options"), this));
    auto* options = new QGridLayout;
    rotateBox = IntSpin(this, ids.rotate, 0, 360, 0);
    rotateBox->setSuffix(QStringLiteral(" degrees"));
    opacityBox = IntSpin(this, ids.opacity, 0, 100, 100);
    opacityBox->setSuffix(QStringLiteral(" %"));
    placementBox =
        NamedCombo(this, ids.placement, {QStringLiteral("Overlay"), QStringLiteral("Underlay")}, 0);
    options->addWidget(new QLabel(QStringLiteral("Rotate:"), this), 0, 0);
    options->addWidget(rotateBox, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Opacity:"), this), 1, 0);
    options->addWidget(opacityBox, 1, 1);
    options->addWidget(new QLabel(QStringLiteral("Placement:"), this), 2, 0);
    options->addWidget(placementBox, 2, 1);
    column->addLayout(options);

    addSizing(*column);

    column->addWidget(SeparatorLine(this));
    column->addWidget(Heading(QStringLiteral("Stamp Position"), this));
    auto* position = new QGridLayout;
    horizontalBox = NamedCombo(
        this, ids.horizontal,
        {QStringLiteral("From Left"), QStringLiteral("Centered"), QStringLiteral("From Right")}, 1);
    verticalBox = NamedCombo(
        this, ids.vertical,
        {QStringLiteral("From Top"), QStringLiteral("Centered"), QStringLiteral("From Bottom")}, 1);
    offsetX = OffsetSpin(this, ids.offsetX);
    offsetY = OffsetSpin(this, ids.offsetY);
    // Index 2, inch, must agree with the initial value of offsetUnit; otherwise the first change
    // of unit would convert from the wrong one.
    unitBox = NamedCombo(
        this, ids.unit, {QStringLiteral("point"), QStringLiteral("mm"), QStringLiteral("inch")}, 2);
    position->addWidget(new QLabel(QStringLiteral("Horizontal:"), this), 0, 0);
    position->addWidget(horizontalBox, 0, 1);
    position->addWidget(new QLabel(QStringLiteral("Offset:"), this), 0, 2);
    position->addWidget(offsetX, 0, 3);
    position->addWidget(new QLabel(QStringLiteral("Vertical:"), this), 1, 0);
    position->addWidget(verticalBox, 1, 1);
    position->addWidget(new QLabel(QStringLiteral("Offset:"), this), 1, 2);
    position->addWidget(offsetY, 1, 3);
    position->addWidget(new QLabel(QStringLiteral("Unit:"), this), 2, 0);
    position->addWidget(unitBox, 2, 1);
    column->addLayout(position);
    column->addStretch(1);
    // Connected after the starting index is set, so building the panel does not call
    // SetMeasureUnit and leaves the edit dialogs' unit alone.
    connect(unitBox, &QComboBox::currentIndexChanged, this, [this] { OnUnitChanged(); });
    // Runs after both callbacks, so the derived panel's controls get the font too. The search goes
    // through all levels and also reaches the line edits inside the spin boxes.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != TitleLabel() && qobject_cast<QLabel*>(child) == nullptr) {
            child->setFont(ControlFont());
        }
    }
    // The first check waits until here because it fires toggled, and OnRangeMode needs all the
    // page fields to exist.
    modes[0]->setChecked(true);
    OnRangeMode();
}

// Answers 0, the current page, when no button is checked.
int C_StampPanel::RangeMode() const {
    for (int i = 0; i < 4; ++i) {
        if (modes[static_cast<std::size_t>(i)]->isChecked()) {
            return i;
        }
    }
    return 0;
}

// Moving from one mode to another toggles two buttons and so runs this twice. Each run works from
// the checked state alone, so the last one leaves the right fields enabled. Disabled fields keep
// their values.
void C_StampPanel::OnRangeMode() {
    const int mode = RangeMode();
    pagesParity->setEnabled(mode == 1);
    fromBox->setEnabled(mode == 2);
    toBox->setEnabled(mode == 2);
    rangeParity->setEnabled(mode == 2);
    listEdit->setEnabled(mode == 3);
}

// The chosen unit is passed on to the edit dialogs first, then the offsets are converted so that
// the stamp stays where it was: 1 inch becomes 72 points.
void C_StampPanel::OnUnitChanged() {
    const int unit = unitBox->currentIndex();
    SetMeasureUnit(unit);
    if (unit != offsetUnit) {
        offsetX->setValue(ConvertUnits(offsetUnit, unit, offsetX->value()));
        offsetY->setValue(ConvertUnits(offsetUnit, unit, offsetY->value()));
        // Updated last, since both conversions above need the old unit as their source.
        offsetUnit = unit;
    }
}

// Only the enabled state changes: the values stay, and Placement still reports them while the
// controls are disabled.
void C_StampPanel::EnablePosition(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{horizontalBox, verticalBox, offsetX, offsetY, unitBox}) {
        control->setEnabled(enabled);
    }
}

// A mode outside the range goes to the nearest end, so 7 selects 3 and -1 selects 0. Checking the
// button also updates the enabled fields through its toggled signal.
void C_StampPanel::SetRangeMode(int mode) {
    modes[static_cast<std::size_t>(std::clamp(mode, 0, 3))]->setChecked(true);
}

// Does not change the mode. The field is enabled only in mode 3, which the caller selects with
// SetRangeMode.
void C_StampPanel::SetListText(const QString& text) {
    listEdit->setText(text);
}

// Passes the fields of all modes along with the mode and leaves the choice among them to
// StampPageList. The order of from and to is not checked here.
std::vector<int> C_StampPanel::PageList(int current, int count) const {
    S_StampRange range;
    range.mode = RangeMode();
    range.pagesParity = pagesParity->currentIndex();
    range.from = fromBox->value();
    range.to = toBox->value();
    range.rangeParity = rangeParity->currentIndex();
    const std::u16string list = listEdit->text().toStdU16String();
    range.list = list;
    return StampPageList(range, current, count);
}

// The combo box indexes go out as they are, so the order of the entries in BuildPanel is part of
// the meaning: horizontal 0 is from the left, 1 centred, 2 from the right. Reordering the entries
// would move stamps.
S_StampPlacement C_StampPanel::Placement() const {
    S_StampPlacement place;
    place.rotation = rotateBox->value();
    place.opacity = opacityBox->value();
    place.underlay = placementBox->currentIndex() == 1;
    place.horizontal = horizontalBox->currentIndex();
    place.vertical = verticalBox->currentIndex();
    place.offsetX = offsetX->value();
    place.offsetY = offsetY->value();
    // The unit comes from offsetUnit rather than the combo box, so it is the one the two offset
    // numbers are expressed in.
    place.unit = offsetUnit;
    return place;
}

} // namespace Vantrel::QST
