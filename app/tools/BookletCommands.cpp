/*
 * Connects the two imposing commands to one shared flow: ask for a layout in a dialog, then
 * rebuild the document through RunEdit. Both commands are enabled only while there is an editable
 * view.
 */
#include "app/tools/BookletCommands.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgBookletImpose.h"
#include "app/view/C_PDF_View.h"
#include "platform/ui/ModalResponder.h"

namespace Vantrel::QST {

namespace {

// The arguments are passed to the dialog's constructor after the parent window; the handout dialog
// takes none.
template <typename Dialog, typename... Arguments> void Impose(Arguments... arguments) {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    Dialog dialog(MainFrame(), arguments...);
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    // The layout is owned here and lent to the edit by reference.
    const std::unique_ptr<C_ImposeLayout> layout = dialog.Layout();
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) {
        return ImposeDocument(library, id, *layout);
    });
}

} // namespace

void InstallBookletCommands(C_QST_Frame& frame) {
    frame.OnCommand(Command::kCreateBooklet, [] {
        // The view is needed here already for its page count; Impose then looks it up again for
        // itself.
        C_PDF_View* view = EditableView();
        if (view != nullptr) {
            Impose<CDlgBooklet>(PageCountOf(*view));
        }
    });
    frame.OnCommand(Command::kCreateHandout, [] { Impose<CDlgImpose>(); });
    for (const std::uint32_t id : {Command::kCreateBooklet, Command::kCreateHandout}) {
        frame.OnUpdate(id,
                       [](Ui::CommandUpdate& update) { update.Enable(EditableView() != nullptr); });
    }
}

} // namespace Vantrel::QST
