/*
 * Constant tables that lay out three dialogs, each an item array followed by the template that
 * takes it, handed out by reference through one accessor per dialog.
 */
#include "app/shell/ShellDialogTemplates.h"

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::ControlKind;
using Ui::DialogItem;
using Ui::DialogTemplate;

// The buttons are 50 wide and start 54 apart (68, 122, 176), which leaves gaps of 4; the last ends
// at 226, inside the dialog's width of 229. Moving one means moving the others.
constexpr std::array<DialogItem, 5> kMessageBoxItems{{
    {kMessageBoxIcon, ControlKind::Icon, u"", 12, 12, 20, 20},
    {kMessageBoxText, ControlKind::Static, u"", 38, 13, 157, 26},
    {kMessageBoxLeft, ControlKind::Button, u"", 68, 53, 50, 14},
    {kMessageBoxMiddle, ControlKind::Button, u"", 122, 53, 50, 14},
    {kMessageBoxRight, ControlKind::Button, u"", 176, 53, 50, 14},
}};
constexpr DialogTemplate kMessageBox{434,   u"Dialog",       229, 73, u"Tahoma", 10, 400,
                                     false, kMessageBoxItems};

constexpr std::array<DialogItem, 4> kPasswordItems{{
    {1055, ControlKind::Static, u"The document is password protected", 9, 6, 136, 9},
    {1056, ControlKind::Static, u"Enter password:", 9, 20, 59, 12},
    {kPasswordEdit, ControlKind::PasswordEdit, u"", 69, 17, 112, 14},
    {kPasswordOk, ControlKind::DefaultButton, u"&OK", 135, 42, 51, 16},
}};
constexpr DialogTemplate kPassword{211, u"Password", 191,           63, u"Tahoma", 10,
                                   400, false,       kPasswordItems};

// The bar's 206 by 21 repeats the template's own size, so both must change together for it to keep
// filling the dialog.
constexpr std::array<DialogItem, 1> kProgressItems{{
    {kProgressBar, ControlKind::Progress, u"Progress1", 0, 0, 206, 21},
}};
constexpr DialogTemplate kProgress{213, u"", 206, 21, u"Tahoma", 8, 400, false, kProgressItems};

} // namespace

const Ui::DialogTemplate& MessageBoxTemplate() {
    return kMessageBox;
}
const Ui::DialogTemplate& PasswordTemplate() {
    return kPassword;
}
const Ui::DialogTemplate& ProgressTemplate() {
    return kProgress;
}

} // namespace Vantrel::QST
