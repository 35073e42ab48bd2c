/*
 * Picks the view that an edit command may work on, and runs an edit on its document with the
 * outcome passed to the view or to a message box.
 */
#include "app/edit/EditCommandParts.h"

#include "app/shell/MessageBoxes.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"

#include <QGuiApplication>

namespace Vantrel::QST {

C_PDF_View* EditableView() {
    C_PDF_View* view = ActivePdfView();
    if (view == nullptr || view->Doc().Snapshots() == nullptr || view->Doc().IsImageDocument()) {
        return nullptr;
    }
    return view;
}

int PageCountOf(const C_PDF_View& view) {
    return view.Doc().Snapshots() != nullptr ? view.PageCount() : 0;
}

bool RunEdit(C_PDF_View& view, const DocumentEdit& edit) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const S_EditResult result = ApplyDocumentEdit(view.Doc(), edit);
    // Restored before a message box can open, so the box does not appear under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (result.done) {
        FollowDocument(view);
    } else if (!result.reason.empty()) {
        ShowErrorMessage(result.reason);
    }
    return result.done;
}

} // namespace Vantrel::QST
