#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Vantrel::QST {

// A word-wrapped label in the dialog font at `points` (bold when asked), named "ctl<id>" when
// an id is given.
[[nodiscard]] QLabel*
DialogText(const QString& text, int points, bool bold, QWidget* parent, int id = 0);

} // namespace Vantrel::QST
