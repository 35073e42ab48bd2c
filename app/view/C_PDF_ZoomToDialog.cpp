/*
 * Builds a small modal dialog from a constant template. The constructor creates the controls,
 * looks them up by id, fills the list and wires the two buttons. OK stores the list's text before
 * closing, while Cancel leaves the stored text untouched.
 */
#include "app/view/C_PDF_ZoomToDialog.h"

#include "app/shell/ShellIcons.h"
#include "app/shell/ZoomChoices.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QPushButton>

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::ControlKind;
using Ui::DialogItem;

constexpr std::uint16_t kChoices = 196;
constexpr std::uint16_t kOk = 1;
constexpr std::uint16_t kCancel = 2;
// Fit Page, after the thirteen steps and Actual Size.
constexpr int kOpeningChoice = 14;

constexpr std::array<DialogItem, 4> kZoomToItems{{
    {1055, ControlKind::Static, u"Magnification:", 7, 10, 52, 10},
    {kChoices, ControlKind::EditableList, u"", 61, 8, 83, 13},
    {kOk, ControlKind::DefaultButton, u"&OK", 43, 34, 50, 16},
    {kCancel, ControlKind::Button, u"&Cancel", 96, 34, 50, 16},
}};
constexpr Ui::DialogTemplate kZoomTo{137, u"Zoom To", 151,   55,          u"Tahoma",
                                     10,  400,        false, kZoomToItems};

} // namespace

const Ui::DialogTemplate& ZoomToTemplate() {
    return kZoomTo;
}

C_PDF_ZoomToDialog::C_PDF_ZoomToDialog(QWidget* parent) : QDialog(parent) {
    Ui::CreateDialogControls(*this, kZoomTo);
    fontScaler.Apply(*this, kZoomTo, 96.0);
    setWindowTitle(Ui::ToQString(kZoomTo.caption));
    setWindowIcon(ShellIcon(IconId::Document));
    // The cast is unchecked, so it relies on the template declaring this id as an editable list; a
    // change of kind there needs a change here.
    choices = static_cast<QComboBox*>(Ui::FindControl(*this, kChoices));
    choices->addItems(ZoomChoices());
    // The index counts from zero and needs the list filled first, since an empty combo box has no
    // entry to select.
    choices->setCurrentIndex(kOpeningChoice);
    auto* ok = static_cast<QPushButton*>(Ui::FindControl(*this, kOk));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = static_cast<QPushButton*>(Ui::FindControl(*this, kCancel));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    choices->setFocus();
}

// Virtual in QDialog, so the OK button's connection to QDialog::accept arrives here.
void C_PDF_ZoomToDialog::accept() {
    result = choices->currentText().toStdU16String();
    QDialog::accept();
}

} // namespace Vantrel::QST
