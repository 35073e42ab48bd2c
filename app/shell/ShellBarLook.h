#pragma once

class QWidget;

// The dark look of the frame's bars (menu bar, toolbar, footer) set through the palette: a
// style sheet would put the whole bar, and every widget added to it, under the style-sheet
// style, whose polishing costs more than the rest of the frame's start together.
namespace Vantrel::QST {

// Dark background, light texts, the hover fill for the highlighted item; disabled texts grey.
void ApplyBarLook(QWidget& bar);

// Paints a bar flat in its background colour, without the style's gradient and edge lines:
// the paint event of the frame's toolbars.
void PaintFlatBar(QWidget& bar);

// Gives a field on a dark bar (an edit, a combo box) the ordinary light look back.
void ApplyFieldLook(QWidget& field);

} // namespace Vantrel::QST
