#pragma once

#include <QDoubleSpinBox>

#include <cstdint>

namespace Vantrel::QST {

// A numeric spin control with a real-valued range and step: the value is shown with a chosen
// number of decimals ("%g" with -1), trailing zeros (and a trailing separator) trimmed when
// asked; an arrow click adds or takes one step and stops at the limits (a sum past a limit by
// no more than 1e-9 of its size is kept), or wraps to the other limit with `wrap`. The arrow
// positions of the range are |(maximum - minimum) / step|, at most 32767. Numbers are read and
// written without the locale. Owned by its panel (Qt parent); one thread.
class CNumSpinCtrl final : public QDoubleSpinBox {
  public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

    double minimum = 0.0;
    double maximum = 100.0;
    double step = 1.0;
    int decimals = -1;
    bool trimZeros = true;
    bool wrap = false;

    // Takes minimum, maximum and step; the value is kept inside them.
    void ApplyRange();
    [[nodiscard]] int IntRange() const { return intRange; }
    // The arrow position of a value (0 .. IntRange).
    [[nodiscard]] int IntPosOf(double value) const;
    void SetPos(double value);
    [[nodiscard]] double GetPos() const { return value(); }
    // The control's own formatting of a value.
    [[nodiscard]] QString FormatValue(double value) const;
    // The value one arrow click gives (delta +1 up, -1 down).
    [[nodiscard]] double ValueAfterClick(double from, int delta) const;

    void stepBy(int steps) override;
    [[nodiscard]] QString textFromValue(double value) const override;
    [[nodiscard]] double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

  private:
    int intRange = 100;
};

} // namespace Vantrel::QST
