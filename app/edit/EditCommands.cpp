/*
 * Carries out the edit commands of the frame's active document and sets when each is enabled. A
 * page command checks that the view can be edited, runs a modal dialog, copies the choices out of
 * it and passes RunEdit a lambda that does the library work and returns an empty text on success.
 * Undo and Redo move through the document's snapshots instead, and Save falls back to Save As when
 * there is no full path to write to. Handlers look up the active view afresh on each call, so no
 * view is kept between commands.
 */
#include "app/edit/EditCommands.h"

#include "app/edit/CDlgCrop.h"
#include "app/edit/CDlgDelete.h"
#include "app/edit/CDlgInsert.h"
#include "app/edit/CDlgOverlap.h"
#include "app/edit/CDlgResize.h"
#include "app/edit/CDlgRotate.h"
#include "app/edit/EditCommandParts.h"
#include "app/edit/ExtractMergeCommands.h"
#include "app/edit/PageEdits.h"
#include "app/edit/PageOverlay.h"
#include "app/edit/PageResize.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"

namespace Vantrel::QST {

namespace {

void InsertPages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    CDlgInsert dialog(MainFrame(), PageCountOf(*view), view->ShownPage());
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    // The position applies to both kinds of insertion; the source file and its page range are read
    // only when the dialog chose a file.
    const int position = dialog.InsertionPosition();
    if (dialog.FromFile()) {
        const std::filesystem::path source = dialog.SourceFile();
        const int from = dialog.FromPage();
        const int to = dialog.ToPage();
        // Capturing the locals by reference works because RunEdit calls the lambda before it
        // returns. A lambda kept for later would need copies.
        RunEdit(*view, [&](PdfEditLibrary& library, int id) {
            return InsertPagesFromFile(library, id, position, source, from, to);
        });
        return;
    }
    const int count = dialog.BlankPages();
    RunEdit(*view, [&](PdfEditLibrary& library, int id) {
        return InsertBlankPages(library, id, position, count);
    });
}

void DeletePages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    CDlgDelete dialog(MainFrame(), PageCountOf(*view), view->ShownPage());
    // An accepted dialog with an empty page list ends the command before RunEdit, so no edit is
    // started and the view is not refreshed. The other commands that work on a page list do the
    // same.
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    RunEdit(*view,
            [&](PdfEditLibrary& library, int id) { return DeletePageList(library, id, pages); });
}

void RotatePages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    CDlgRotate dialog(MainFrame(), PageCountOf(*view), view->ShownPage());
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    // Already a clockwise angle, so a counter-clockwise quarter turn arrives here as 270.
    const int delta = dialog.Delta();
    RunEdit(*view, [&](PdfEditLibrary& library, int id) {
        return RotatePageList(library, id, pages, delta);
    });
}

void CropPages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    // The margins are shown for the current page as it is shown (turned by its rotation).
    PdfEditLibrary& library = *view->Doc().Library();
    const int id = view->Doc().Snapshots()->LibraryHandle();
    // The size and rotation calls below take no page argument and read the selected page, so both
    // selections must succeed first; 0 means failure.
    if (library.SelectDocument(id) == 0 || library.SelectPage(view->ShownPage()) == 0) {
        ShowErrorMessage(u"The page cannot be read.");
        return;
    }
    // The unit is a setting of the library that outlasts this command. It is set to 0 for the two
    // size readings and then put back, so that other users of the library find the unit they left.
    const auto unit = library.Unit();
    library.SetMeasurementUnit(0);
    double width = library.PageWidth();
    double height = library.PageHeight();
    library.SetMeasurementUnit(static_cast<int>(unit));
    // A quarter turn swaps the sides: at rotation 90 or 270 the remainder is 90, so a 612 by 792
    // page is offered as 792 by 612. At 0 or 180 the remainder is 0 and the sides stay.
    if (library.PageRotation() % 180 != 0) {
        std::swap(width, height);
    }
    CDlgCrop dialog(MainFrame(), PageCountOf(*view), view->ShownPage(), width, height);
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    const S_CropMargins margins = dialog.Margins();
    RunEdit(*view, [&](PdfEditLibrary& edited, int document) {
        return CropPageList(edited, document, pages, margins);
    });
}

void ResizePages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    CDlgResize dialog(MainFrame(), PageCountOf(*view), view->ShownPage());
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    // The orientation is already applied to this pair, so the lambda passes it on without turning
    // it again.
    const std::pair<double, double> target = dialog.TargetPageSizePoints();
    const ContentScaling scaling = dialog.Scaling();
    RunEdit(*view, [&](PdfEditLibrary& library, int id) {
        return ResizePageList(library, id, pages, target, scaling);
    });
}

void OverlapPages() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    CDlgOverlap dialog(MainFrame(), PageCountOf(*view), view->ShownPage());
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Pages().empty()) {
        return;
    }
    const std::vector<int> pages = dialog.Pages();
    const S_OverlaySource source = dialog.Source();
    RunEdit(*view, [&](PdfEditLibrary& library, int id) {
        return OverlayPageList(library, id, pages, source);
    });
}

// Does not go through RunEdit, because no new edit is made: the document moves to a neighbouring
// snapshot. The view is refreshed only if the move took place.
void Step(bool undo) {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    const bool moved = undo ? view->Doc().UndoDocumentEdit() : view->Doc().RedoDocumentEdit();
    if (moved) {
        FollowDocument(*view);
    }
}

void SaveAs() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    C_PDF_Doc& doc = view->Doc();
    const QString suggested =
        doc.Path().empty() ? QStringLiteral("*.pdf") : QString::fromStdString(doc.Path().string());
    // The dialog adds ".pdf" to a bare name before it asks about replacing a file.
    std::optional<std::filesystem::path> target = Ui::GetSaveFilePath(
        MainFrame(), QStringLiteral("Save As"),
        QStringLiteral("Adobe PDF Files (*.pdf);;All Files (*)"), suggested, QStringLiteral("pdf"));
    if (!target) {
        return;
    }
    // Covers a path that still comes back without an extension: "report" becomes "report.pdf". A
    // name with another extension, such as "report.txt", is kept as typed.
    if (!target->has_extension()) {
        target->replace_extension(".pdf");
    }
    static_cast<void>(doc.OnSaveDocument(*target));
}

void Save() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    C_PDF_Doc& doc = view->Doc();
    // A bare name such as "report.pdf" has no parent path and so names no folder to save into; it
    // is handled like an empty path and the user is asked for a place.
    if (doc.Path().empty() || !doc.Path().has_parent_path()) {
        SaveAs();
        return;
    }
    static_cast<void>(doc.OnSaveDocument(doc.Path()));
}

// The rule runs only once EditableView has found a view, which also means that Snapshots() is not
// null. The rules below rely on this when they dereference it. Since the rule is a plain function
// pointer, a lambda passed here cannot capture anything.
void EnableWhen(Ui::CommandUpdate& update, bool (*rule)(const C_PDF_Doc&)) {
    C_PDF_View* view = EditableView();
    update.Enable(view != nullptr && rule(view->Doc()));
}

} // namespace

void InstallEditCommands(C_QST_Application& application) {
    C_QST_Frame* frame = application.Frame();
    if (frame == nullptr) {
        return;
    }
    frame->OnCommand(Command::kUndoEdit, [] { Step(true); });
    frame->OnCommand(Command::kRedoEdit, [] { Step(false); });
    frame->OnCommand(Command::kSavePdf, [] { Save(); });
    frame->OnCommand(Command::kSavePdfAs, [] { SaveAs(); });
    frame->OnCommand(Command::kInsertPages, [] { InsertPages(); });
    frame->OnCommand(Command::kDeletePages, [] { DeletePages(); });
    frame->OnCommand(Command::kRotatePages, [] { RotatePages(); });
    frame->OnCommand(Command::kCropPages, [] { CropPages(); });
    frame->OnCommand(Command::kResizePages, [] { ResizePages(); });
    frame->OnCommand(Command::kOverlapPages, [] { OverlapPages(); });
    // The enabling rules for Extract and Merge are set in the loop at the end of this function.
    InstallExtractMergeCommands(*frame);
    frame->OnUpdate(Command::kUndoEdit, [](Ui::CommandUpdate& update) {
        EnableWhen(update, [](const C_PDF_Doc& doc) { return doc.Snapshots()->CanUndo(); });
    });
    frame->OnUpdate(Command::kRedoEdit, [](Ui::CommandUpdate& update) {
        EnableWhen(update, [](const C_PDF_Doc& doc) { return doc.Snapshots()->CanRedo(); });
    });
    frame->OnUpdate(Command::kSavePdf, [](Ui::CommandUpdate& update) {
        EnableWhen(update,
                   [](const C_PDF_Doc& doc) { return doc.IsModified() || doc.Path().empty(); });
    });
    frame->OnUpdate(Command::kSavePdfAs, [](Ui::CommandUpdate& update) {
        EnableWhen(update, [](const C_PDF_Doc&) { return true; });
    });
    // These commands ask PageEditableView, as the page handlers above do, while Undo, Redo and
    // saving ask EditableView. Save As can therefore stay enabled on a document whose pages may
    // not be edited. A new page command needs an entry here as well as its handler.
    for (const std::uint32_t id :
         {Command::kInsertPages, Command::kDeletePages, Command::kRotatePages, Command::kCropPages,
          Command::kResizePages, Command::kOverlapPages, Command::kExtractPdf,
          Command::kMergePdf}) {
        frame->OnUpdate(
            id, [](Ui::CommandUpdate& update) { update.Enable(PageEditableView() != nullptr); });
    }
}

} // namespace Vantrel::QST
