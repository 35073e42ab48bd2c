/*
 * Keeps one length unit for the whole process and converts lengths between units by way of inches.
 * The combo box writes that unit; a UnitSpinBox follows only when its ApplyMeasurementUnit() is
 * called, for which the `changed` callback is the natural place.
 */
#include "app/edit/MeasureUnits.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace Vantrel::QST {

namespace {

int g_measureUnit = 0;

// Points (0) and millimetres (1) per inch; inches (2) are themselves.
double PerInch(int unit) {
    switch (unit) {
    case 1:
        return 25.4;
    case 2:
        return 1.0;
    default:
        return 72.0;
    }
}

} // namespace

int MeasureUnit() {
    return g_measureUnit;
}

void SetMeasureUnit(int unit) {
    g_measureUnit = unit >= 0 && unit <= 2 ? unit : 0;
}

double ConvertUnits(int from, int to, double value) {
    return value / PerInch(from) * PerInch(to);
}

void FillUnitCombo(QComboBox& combo, const std::function<void()>& changed) {
    {
        // Keeps slots already connected to the combo from seeing the index jump while it is
        // cleared and refilled.
        const QSignalBlocker quiet(combo);
        combo.clear();
        combo.addItems({QStringLiteral("point"), QStringLiteral("mm"), QStringLiteral("inch")});
        combo.setCurrentIndex(MeasureUnit());
    }
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo, [changed](int index) {
        if (index >= 0) {
            SetMeasureUnit(index);
            changed();
        }
    });
}

UnitSpinBox::UnitSpinBox(QWidget* parent) : QDoubleSpinBox(parent), unit(MeasureUnit()) {
    setDecimals(2);
}

void UnitSpinBox::ApplyMeasurementUnit() {
    const int to = MeasureUnit();
    if (to == unit) {
        return;
    }
    // Taken before setRange(), which clamps the value to the new limits: 144 points limited to 720
    // would become 10 inches instead of 2.
    const double shown = ConvertUnits(unit, to, value());
    setRange(ConvertUnits(unit, to, minimum()), ConvertUnits(unit, to, maximum()));
    setValue(shown);
    unit = to;
}

} // namespace Vantrel::QST
