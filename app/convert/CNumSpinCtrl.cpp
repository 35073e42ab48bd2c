/*
 * A double spin box that replaces Qt's stepping, parsing and formatting with its own. The owner
 * sets the public range fields and then calls ApplyRange, which hands them to the base class;
 * until then the base keeps its old limits. Typed text goes through validate and valueFromText,
 * and values reach the screen through textFromValue and FormatValue. Arrow clicks go from stepBy
 * to ValueAfterClick, which works on the fields themselves.
 */
#include "app/convert/CNumSpinCtrl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Vantrel::QST {

namespace {

std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Trailing zeros, then a trailing point, removed from a fixed-notation number.
void TrimFixed(std::string& text) {
    // Without a point the zeros count: "100" must stay "100", while "2.50" becomes "2.5" and
    // "3.00" becomes "3".
    if (text.find('.') == std::string::npos) {
        return;
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}

} // namespace

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(6);
    setKeyboardTracking(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    ApplyRange();
}

void CNumSpinCtrl::ApplyRange() {
    // A zero step gives no positions instead of a division by zero. The cap comes before the cast,
    // so a huge quotient cannot overflow the int.
    const double positions = step != 0.0 ? std::abs((maximum - minimum) / step) : 0.0;
    intRange = positions > 32767.0 ? 32767 : static_cast<int>(positions);
    setRange(std::min(minimum, maximum), std::max(minimum, maximum));
    setSingleStep(step);
    setWrapping(wrap);
}

int CNumSpinCtrl::IntPosOf(double value) const {
    if (minimum == maximum) {
        return 0;
    }
    if (value < minimum) {
        return 0;
    }
    if (value > maximum) {
        return intRange;
    }
    // Rounds to the nearest position: 0 to 100 in steps of 0.5 has 200 positions, and 25.3 gives
    // 51.1, cut to 51.
    return static_cast<int>(std::trunc((value - minimum) / (maximum - minimum) * intRange + 0.5));
}

void CNumSpinCtrl::SetPos(double value) {
    setValue(value);
}

QString CNumSpinCtrl::FormatValue(double value) const {
    if (decimals < 0) {
        return QString::fromStdString(Printf("%g", value));
    }
    // "%g" decides the notation and `decimals` the digits: with two decimals, 1234567 is shown as
    // 1.23e+06.
    const bool exponent = Printf("%g", value).find('e') != std::string::npos;
    const std::string format = "%." + std::to_string(decimals) + (exponent ? "e" : "f");
    std::string text = Printf(format.c_str(), value);
    if (trimZeros) {
        if (exponent) {
            const std::size_t e = text.find('e');
            std::string mantissa = text.substr(0, e);
            TrimFixed(mantissa);
            text = mantissa + text.substr(e);
        } else {
            TrimFixed(text);
        }
    }
    return QString::fromStdString(text);
}

double CNumSpinCtrl::ValueAfterClick(double from, int delta) const {
    double v = from + delta * step;
    if (delta < 0) {
        const double tolerance = std::max(1e-9, std::abs(std::max(v, minimum)) * 1e-9);
        if (minimum - v > tolerance) {
            v = wrap ? maximum : minimum;
        }
    } else {
        // The tolerance keeps a rounding error in the sum from counting as a passed limit, which
        // with `wrap` would jump to the other end.
        const double tolerance = std::max(1e-9, std::abs(std::max(v, maximum)) * 1e-9);
        if (v - maximum > tolerance) {
            v = wrap ? minimum : maximum;
        }
    }
    return v;
}

void CNumSpinCtrl::stepBy(int steps) {
    double v = value();
    const int direction = steps < 0 ? -1 : 1;
    // Each step starts from the last result, so wrapping can happen midway: in 0 to 100, three
    // steps up from 99 give 100, 0 and 1.
    for (int i = 0; i < std::abs(steps); ++i) {
        v = ValueAfterClick(v, direction);
    }
    // Kept as it is when inside the tolerance; the box itself holds it within its range.
    setValue(std::clamp(v, std::min(minimum, maximum), std::max(minimum, maximum)));
}

QString CNumSpinCtrl::textFromValue(double value) const {
    return FormatValue(value);
}

double CNumSpinCtrl::valueFromText(const QString& text) const {
    const std::string ascii = text.trimmed().toStdString();
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // A text that does not start with a number counts as 0.
    return ec == std::errc() && std::isfinite(parsed) ? parsed : 0.0;
}

QValidator::State CNumSpinCtrl::validate(QString& text, int& /*position*/) const {
    // Only the characters are checked, not their order: "12-3" passes, and valueFromText reads 12
    // from it.
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('e') && c != QLatin1Char('+')) {
            return QValidator::Invalid;
        }
    }
    return text.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

} // namespace Vantrel::QST
