#pragma once

#include <QStringList>

#include <cstdint>
#include <string>

class QColor;
class QComboBox;
class QFrame;
class QWidget;

namespace Vantrel::QST {

// What the tools' dialogs and panels share.

// A combo box named "ctl<id>" with the items, the one at `selected` chosen.
[[nodiscard]] QComboBox*
NamedCombo(QWidget* parent, int id, const QStringList& items, int selected);
// A sunken horizontal line.
[[nodiscard]] QFrame* SeparatorLine(QWidget* parent);
// The colour as the library's colour value 0x00BBGGRR.
[[nodiscard]] std::uint32_t ColourValue(const QColor& colour);
// Overwrites a typed password before it goes.
void ErasePassword(std::u16string& text);

} // namespace Vantrel::QST
