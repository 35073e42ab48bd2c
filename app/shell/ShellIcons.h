#pragma once

#include <QIcon>

// The viewer's icons, drawn by the program itself (a sheet with a coloured band and a letter
// for each output kind, a folder, arrows ...), so no picture files ship with it: each size is
// drawn when it is first shown. Callers keep the QIcon. One thread (QPixmap needs the GUI
// thread).
namespace Vantrel::QST {

enum class IconId {
    Application,
    Document,
    Open,
    CreatePdf,
    EditPdf,
    WatermarkText,
    WatermarkImage,
    Word,
    Excel,
    PowerPoint,
    Publisher,
    Html,
    Image,
    Batch,
    Help,
    PageFirst,
    PagePrevious,
    PageNext,
    PageLast,
};

[[nodiscard]] QIcon ShellIcon(IconId id);

// A small bold glyph (such as "+" or an arrow) in the colour, for a button that has no picture.
[[nodiscard]] QIcon GlyphIcon(const QString& glyph, const QColor& colour);

} // namespace Vantrel::QST
