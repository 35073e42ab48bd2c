/*
 * Small helpers for the tools' dialogs and panels; the widgets they make belong to the given
 * parent.
 */
#include "app/tools/ToolControls.h"

#include "app/edit/EditDialogParts.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>

#include <algorithm>

namespace Vantrel::QST {

QComboBox* NamedCombo(QWidget* parent, int id, const QStringList& items, int selected) {
    auto* box = Named(new QComboBox(parent), id);
    box->addItems(items);
    box->setCurrentIndex(selected);
    return box;
}

QFrame* SeparatorLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

std::uint32_t ColourValue(const QColor& colour) {
    // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

void ErasePassword(std::u16string& text) {
    // Clearing alone resets the length, so the characters are overwritten first.
    std::fill(text.begin(), text.end(), u'\0');
    text.clear();
}

} // namespace Vantrel::QST
