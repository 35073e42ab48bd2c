/*
 * Colours the frame's bars through their palettes and undoes this for input fields placed on them.
 * A child widget inherits its parent's palette, so a field on a dark bar would turn dark too;
 * ApplyFieldLook copies the application's colours back over exactly the roles that ApplyBarLook
 * changes. A role added to one must be added to the other.
 */
#include "app/shell/ShellBarLook.h"

#include "app/shell/ShellPalette.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace Vantrel::QST {

namespace {

const QColor kDisabledText{0x8c, 0x8a, 0x83};

} // namespace

void ApplyBarLook(QWidget& bar) {
    QPalette colours = bar.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        colours.setColor(role, ShellPalette::kBarBackground);
    }
    // Set group by group, because only the disabled state differs; the calls without a group cover
    // all three.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Active, role, ShellPalette::kLightText);
        colours.setColor(QPalette::Inactive, role, ShellPalette::kLightText);
        colours.setColor(QPalette::Disabled, role, kDisabledText);
    }
    colours.setColor(QPalette::Highlight, ShellPalette::kHoverFill);
    bar.setPalette(colours);
    bar.setAutoFillBackground(true);
    // The bar is flat and borderless: its items start at its edge, as the style's frame and
    // handle margins are not drawn.
    bar.setContentsMargins(0, 0, 0, 0);
}

void PaintFlatBar(QWidget& bar) {
    // Qt allows painting on a widget only during its paint event, so this must be called from
    // there.
    QPainter painter(&bar);
    painter.fillRect(bar.rect(), bar.palette().color(QPalette::Window));
}

void ApplyFieldLook(QWidget& field) {
    // The application's palette for this kind of widget, untouched by the bar's colours, which
    // field.palette() may already have inherited.
    const QPalette standard = QApplication::palette(&field);
    QPalette colours = field.palette();
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Button, QPalette::WindowText, QPalette::ButtonText,
          QPalette::Highlight, QPalette::HighlightedText}) {
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, role, standard.color(group, role));
        }
    }
    field.setPalette(colours);
}

} // namespace Vantrel::QST
