#pragma once

#include <QDoubleSpinBox>

#include <functional>

class QComboBox;

namespace Vantrel::QST {

// The length unit of the edit dialogs: 0 points, 1 millimetres, 2 inches. One for the process,
// so that a unit chosen in one dialog is the unit of the next. One inch is 72 points and 25.4
// millimetres. One thread.
[[nodiscard]] int MeasureUnit();
void SetMeasureUnit(int unit);

// The value in the `from` unit given in the `to` unit (through inches).
[[nodiscard]] double ConvertUnits(int from, int to, double value);

// Fills a unit combo with "point", "mm", "inch", selected at MeasureUnit(); choosing another
// entry makes it MeasureUnit() and then calls `changed`.
void FillUnitCombo(QComboBox& combo, const std::function<void()>& changed);

// A length box that remembers the unit its value and limits are in and converts them when the
// unit changes (ApplyMeasurementUnit). Two decimals; one thread.
class UnitSpinBox final : public QDoubleSpinBox {
  public:
    explicit UnitSpinBox(QWidget* parent);

    // Value and limits in the box's unit.
    void SetLimits(double minimum, double maximum) { setRange(minimum, maximum); }
    [[nodiscard]] int Unit() const { return unit; }
    void SetUnit(int value) { unit = value; }
    // Converts the value and both limits from the remembered unit into MeasureUnit() and
    // remembers that unit.
    void ApplyMeasurementUnit();
    // The value in points.
    [[nodiscard]] double Points() const { return ConvertUnits(unit, 0, value()); }

  private:
    int unit;
};

} // namespace Vantrel::QST
