/*
 * Lays out a dialog in pixels from a template measured in dialog units. Apply builds the
 * template's font, derives the base units from its metrics, and uses them to size the dialog and
 * place its controls. It records each widget's earlier font before changing it, and Restore works
 * from that record.
 */
#include "platform/ui/CDialogFontScaler.h"

#include "platform/ui/StringTable.h"

#include <QFontMetrics>

#include <cmath>

namespace Vantrel::Ui {

namespace {

// The product is formed as a double, so it cannot overflow an int and keeps its fraction until the
// rounding: 7 units at base 6 over 4 give 10.5, then 11.
int Scale(int units, int base, int divisor) {
    return static_cast<int>(std::trunc(static_cast<double>(units) * base / divisor + 0.5));
}

QFont TemplateFont(const DialogTemplate& dialogTemplate, double dpi) {
    QFont font(ToQString(dialogTemplate.face));
    // A size in pixels, unlike one in points, does not depend on the screen's dpi.
    font.setPixelSize(FontPixelHeight(dialogTemplate.points, dpi));
    font.setWeight(dialogTemplate.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(dialogTemplate.italic);
    return font;
}

} // namespace

int FontPixelHeight(int points, double dpi) noexcept {
    // 8 points at 96 dpi are 10.67 pixels, which gives 11.
    return static_cast<int>(std::trunc(points * dpi / 72.0 + 0.5));
}

DialogBaseUnits BaseUnitsFor(int lettersWidth, int height) noexcept {
    // Halves the width per letter pair, rounding up: 338 / 26 = 13, and (13 + 1) / 2 = 7.
    return {(lettersWidth / 26 + 1) / 2, height};
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) noexcept {
    return {Scale(x, units.x, 4), Scale(y, units.y, 8), Scale(cx, units.x, 4),
            Scale(cy, units.y, 8)};
}

void CDialogFontScaler::Apply(QWidget& target, const DialogTemplate& dialogTemplate, double dpi) {
    // Without this, a second Apply would record the fonts set by the first as the widgets' own.
    Restore();
    templateId = dialogTemplate.id;
    dialog = &target;
    font = TemplateFont(dialogTemplate, dpi);
    const QFontMetrics metrics(font);
    units = BaseUnitsFor(metrics.horizontalAdvance(QStringLiteral(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")),
                         metrics.height());
    // The attribute must be read before setFont, which sets it.
    previousFonts.push_back({&target, target.font(), target.testAttribute(Qt::WA_SetFont)});
    target.setFont(font);
    const QRect client = DialogUnitsToPixels(units, 0, 0, dialogTemplate.cx, dialogTemplate.cy);
    target.resize(client.width(), client.height());
    for (const DialogItem& item : dialogTemplate.items) {
        QWidget* control = FindControl(target, item.id);
        if (control == nullptr) {
            if (item.kind == ControlKind::Progress) {
                continue; // painted by the dialog itself, placed by it
            }
            // Widgets handled so far stay recorded and applied is still set below, so Restore
            // reaches them.
            break;
        }
        // A control that inherits already reports the dialog's new font here; ownFont is then
        // false, and Restore ignores the stored font.
        previousFonts.push_back({control, control->font(), control->testAttribute(Qt::WA_SetFont)});
        control->setGeometry(DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy));
        control->setFont(font);
    }
    applied = true;
}

// Gives back fonts only: sizes and positions stay, and Font() and BaseUnits() keep their last
// values. Calling it twice does nothing more.
void CDialogFontScaler::Restore() {
    if (!applied) {
        return;
    }
    for (const Previous& previous : previousFonts) {
        if (!previous.widget.isNull()) {
            // An inherited font is given back by inheriting again.
            previous.widget->setFont(previous.ownFont ? previous.font : QFont());
        }
    }
    previousFonts.clear();
    dialog.clear();
    templateId = 0;
    applied = false;
}

} // namespace Vantrel::Ui

namespace Vantrel::Ui {

void InstallFontSubstitutes() {
    for (const char* face : {"Tahoma", "MS Sans Serif", "Gill Sans MT", "Arial"}) {
        // Templates keep their own face names; Qt's font matching applies the substitute.
        QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("Liberation Sans"));
    }
}

} // namespace Vantrel::Ui
