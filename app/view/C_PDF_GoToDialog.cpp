/*
 * Asks for a page number in a small dialog built from a constant template. The constructor creates
 * the controls, finds them again by id and fills in what depends on the document. OK leads to
 * accept, which lets the dialog close only with a page inside the document; cancelling leaves the
 * page number at 0.
 */
#include "app/view/C_PDF_GoToDialog.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellStrings.h"
#include "platform/ui/DialogTemplate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace Vantrel::QST {

namespace {

using Ui::ControlKind;
using Ui::DialogItem;

// These ids tie the template's items to the FindControl calls in the constructor, so both must use
// the same ones.
constexpr std::uint16_t kPageEdit = 1001;
constexpr std::uint16_t kCountText = 1002;
constexpr std::uint16_t kOk = 1;
constexpr std::uint16_t kCancel = 2;

constexpr std::array<DialogItem, 5> kGoToItems{{
    {1055, ControlKind::Static, u"Page:", 15, 10, 26, 10},
    {kPageEdit, ControlKind::Edit, u"", 43, 8, 46, 13},
    {kCountText, ControlKind::Static, u"Static", 91, 10, 35, 10},
    {kOk, ControlKind::DefaultButton, u"&OK", 43, 34, 50, 16},
    {kCancel, ControlKind::Button, u"&Cancel", 96, 34, 50, 16},
}};
constexpr Ui::DialogTemplate kGoTo{139, u"Go To Page", 151,   55,        u"Tahoma",
                                   10,  400,           false, kGoToItems};

// The decimal value of the whole text; 0 when it is not a number (letters, a sign alone).
std::int32_t PageOfText(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Spaces around the number are ignored: " 7 " gives 7. Empty text or a number too large for
    // int gives 0, which accept refuses as below the first page; "-3" gives -3 and is refused too.
    return ok ? value : 0;
}

} // namespace

const Ui::DialogTemplate& GoToTemplate() {
    return kGoTo;
}

C_PDF_GoToDialog::C_PDF_GoToDialog(QWidget* parent, std::int32_t pageCount)
    : QDialog(parent), pageCount(pageCount) {
    // Must come first: the FindControl calls below find only controls that exist. Their casts are
    // unchecked and rely on the kinds given in the template.
    Ui::CreateDialogControls(*this, kGoTo);
    fontScaler.Apply(*this, kGoTo, 96.0);
    setWindowTitle(LoadResourceText(kStrGoToCaption));
    setWindowIcon(ShellIcon(IconId::Document));
    pageEdit = static_cast<QLineEdit*>(Ui::FindControl(*this, kPageEdit));
    pageEdit->setText(QStringLiteral("1"));
    pageEdit->selectAll();
    auto* count = static_cast<QLabel*>(Ui::FindControl(*this, kCountText));
    count->setText(LoadResourceText(kStrPageCountOf) + QString::number(pageCount));
    auto* ok = static_cast<QPushButton*>(Ui::FindControl(*this, kOk));
    // accept and reject are virtual, so these connections reach the overrides below.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = static_cast<QPushButton*>(Ui::FindControl(*this, kCancel));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    pageEdit->setFocus();
}

void C_PDF_GoToDialog::accept() {
    const std::int32_t page = PageOfText(pageEdit->text());
    // With 12 pages, 1 and 12 pass while 0 and 13 show the message, and the dialog stays open with
    // the text as typed.
    if (page < 1 || page > pageCount) {
        ShowErrorMessageById(kStrInvalidPageNumber);
        return;
    }
    pageNumber = page;
    QDialog::accept();
}

void C_PDF_GoToDialog::reject() {
    // Qt also calls reject for Esc and for closing the window, so those give 0 as well.
    pageNumber = 0;
    QDialog::reject();
}

} // namespace Vantrel::QST
