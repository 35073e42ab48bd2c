#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class QWidget;

namespace Vantrel::Ui {

enum class ControlKind {
    Static,
    Icon,
    Button,
    DefaultButton,
    Edit,
    PasswordEdit,
    Progress,
    EditableList, // a drop-down list whose text can also be typed
};

// One control of a dialog template, in dialog units.
struct DialogItem {
    std::uint16_t id;
    ControlKind kind;
    std::u16string_view text;
    std::int16_t x;
    std::int16_t y;
    std::int16_t cx;
    std::int16_t cy;
};

// A dialog as data: caption, size in dialog units, font and controls in tab order. The
// program's dialogs are built from these and laid out by CDialogFontScaler, so their pixel
// size follows the template's font at 96 dpi. Constant data.
struct DialogTemplate {
    std::uint16_t id;
    std::u16string_view caption;
    std::int16_t cx;
    std::int16_t cy;
    std::u16string_view face;
    std::uint16_t points;
    std::uint16_t weight; // 400 normal, 700 bold
    bool italic;
    std::span<const DialogItem> items;
};

// Creates the template's controls as children of the dialog, in template order, each named
// "ctl<id>" with its id in the property "qstId"; a default button becomes the dialog's default.
// Positions are left to CDialogFontScaler.
void CreateDialogControls(QWidget& dialog, const DialogTemplate& dialogTemplate);

// The control of the dialog with that id, or null.
[[nodiscard]] QWidget* FindControl(const QWidget& dialog, std::uint16_t id);

} // namespace Vantrel::Ui
