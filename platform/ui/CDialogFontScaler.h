#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace Vantrel::Ui {

// The dialog base units of a font: x from the average width of the 52 Latin letters, y the
// font's height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The template font's character height in pixels at the dpi: trunc(points x dpi / 72 + 0.5).
[[nodiscard]] int FontPixelHeight(int points, double dpi) noexcept;
// Base units from the width in pixels of "a..zA..Z" and the font height: x = (width / 26 + 1) / 2.
[[nodiscard]] DialogBaseUnits BaseUnitsFor(int lettersWidth, int height) noexcept;
// A rectangle in dialog units as pixels (each edge trunc(units x base / 4 or 8 + 0.5)).
[[nodiscard]] QRect
DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) noexcept;

// Lays a dialog out from its template with the template's font made for a fixed dpi (the
// program passes 96), so its pixel size does not follow the desktop's font scaling: the font
// is set on the dialog and its controls, the dialog gets the template's size and every
// control its place, in dialog units of that font. Restore gives every control its previous
// font back. Held by value in its dialog, which must outlive it or be gone when it restores
// (a QPointer notices). One thread.
class CDialogFontScaler {
  public:
    CDialogFontScaler() = default;
    ~CDialogFontScaler() { Restore(); }
    CDialogFontScaler(const CDialogFontScaler&) = delete;
    CDialogFontScaler& operator=(const CDialogFontScaler&) = delete;

    // Applying again first restores. A template item without its control stops the layout of
    // the rest, which keep their places and fonts.
    void Apply(QWidget& dialog, const DialogTemplate& dialogTemplate, double dpi);
    void Restore();

    [[nodiscard]] bool IsApplied() const { return applied; }
    [[nodiscard]] const QFont& Font() const { return font; }
    [[nodiscard]] DialogBaseUnits BaseUnits() const { return units; }

  private:
    struct Previous {
        QPointer<QWidget> widget;
        QFont font;
        bool ownFont; // set on the widget itself rather than inherited
    };

    std::uint16_t templateId = 0;
    QPointer<QWidget> dialog;
    QFont font;
    DialogBaseUnits units;
    std::vector<Previous> previousFonts;
    bool applied = false;
};

} // namespace Vantrel::Ui

namespace Vantrel::Ui {

// Maps the face names the dialog templates use ("Tahoma", "MS Sans Serif", "Gill Sans MT",
// "Arial") to installed faces of similar width (Liberation Sans), so the laid-out texts fit
// their controls. Call once after the QApplication exists.
void InstallFontSubstitutes();

} // namespace Vantrel::Ui
