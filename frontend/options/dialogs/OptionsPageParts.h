#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QGroupBox;
class QLabel;
class QWidget;

// Small pieces the pages of the creation options dialog share: control names ("ctl<id>", which
// tests and screenshots find controls by), captioned groups and labels, and the reading of a
// typed whole number. One thread.
namespace Vantrel::TRN {

[[nodiscard]] QString ControlName(int id);
[[nodiscard]] QGroupBox* MakeGroup(QWidget* parent, int id, const QString& title);
[[nodiscard]] QLabel* MakeLabel(QWidget* parent, int id, const QString& text);
// The text's leading whole number, C locale ("12 dpi" is 12, "abc" and "" are 0); a number
// too large for 32 bits reads as the largest (or smallest) one.
[[nodiscard]] std::int32_t LeadingInteger(const QString& text);

} // namespace Vantrel::TRN
