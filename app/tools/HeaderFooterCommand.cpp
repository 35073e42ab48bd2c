/*
 * Puts the header and footer command on the frame, available only while there is a view that may
 * be edited. Running it takes the page list and settings from the dialog, and the title, path and
 * time from the document and clock, then draws through RunEdit.
 */
#include "app/tools/HeaderFooterCommand.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgAddHF.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/ui/ModalResponder.h"

#include <ctime>

namespace Vantrel::QST {

namespace {

void HeaderFooter() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    const int pageCount = PageCountOf(*view);
    CDlgAddHF dialog(MainFrame(), pageCount, view->ShownPage());
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    // A list longer than the document must name some page twice or out of range, so it is dropped
    // like an empty one.
    if (pages.empty() || static_cast<int>(pages.size()) > pageCount) {
        return;
    }
    const S_HeaderFooter settings = dialog.Settings();
    S_TagContext context;
    context.title = view->Doc().Title().toStdU16String();
    context.fullPath = QString::fromStdString(view->Doc().Path().string()).toStdU16String();
    // Read once before the edit, so all the pages are given the same moment.
    context.now = std::time(nullptr);
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) {
        return DrawHeaderFooter(library, id, pages, settings, context);
    });
}

} // namespace

void InstallHeaderFooterCommand(C_QST_Frame& frame) {
    frame.OnCommand(Command::kHeaderFooter, [] { HeaderFooter(); });
    frame.OnUpdate(Command::kHeaderFooter,
                   [](Ui::CommandUpdate& update) { update.Enable(EditableView() != nullptr); });
}

} // namespace Vantrel::QST
