/*
 * Connects Add Bookmark and Attach File to the edit flow. Each asks the user first and starts
 * RunEdit only with something to do, so cancelling leaves the document alone. The function given
 * to RunEdit returns an empty text for success or the reason for a failure.
 */
#include "app/tools/BookmarkCommands.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgBookmark.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"

namespace Vantrel::QST {

namespace {

void AddBookmark() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    CDlgBookmark dialog(MainFrame());
    // An accepted dialog with no bookmarks in it counts as cancelled, so no empty edit is made.
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Result().empty()) {
        return;
    }
    const std::vector<BookmarkEntry> entries = dialog.Result();
    std::vector<std::u16string> messages;
    // The bookmarks that could be made are kept even when others were refused.
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) {
        AddBookmarks(library, id, entries, messages);
        // Always reports success, because a reason returned here would fail the whole edit;
        // refusals are collected in messages instead.
        return std::u16string();
    });
    // Shown after the edit has ended, one box for each refused bookmark.
    for (const std::u16string& message : messages) {
        ShowErrorMessage(message);
    }
}

void AttachFile() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    const std::optional<std::filesystem::path> file = Ui::GetOpenFilePath(
        MainFrame(), QStringLiteral("Select a file to attach"), QStringLiteral("All Files (*)"));
    if (!file) {
        return;
    }
    // Only the name without folders goes into the document, so the user's folder structure is not
    // stored with the file.
    const std::u16string name = AttachmentName(*file);
    RunEdit(*view, [&](Platform::PdfEdit::PdfEditLibrary& library, int id) -> std::u16string {
        // The document must be selected before embedding; if that fails, the second call is
        // skipped and the same reason is given.
        if (library.SelectDocument(id) == 0 || library.EmbedFile(name, *file, u"") == 0) {
            std::u16string reason(u"Failed to attach the document into the PDF file!");
            // The library's own error text, when there is one, follows on a second line.
            if (!library.LastError().empty()) {
                reason.append(u"\n").append(Platform::Utf8ToUtf16Replacing(library.LastError()));
            }
            return reason;
        }
        return {};
    });
}

} // namespace

void InstallBookmarkCommands(C_QST_Frame& frame) {
    frame.OnCommand(Command::kAddBookmark, [] { AddBookmark(); });
    frame.OnCommand(Command::kAttachFile, [] { AttachFile(); });
    for (const std::uint32_t id : {Command::kAddBookmark, Command::kAttachFile}) {
        frame.OnUpdate(id,
                       [](Ui::CommandUpdate& update) { update.Enable(EditableView() != nullptr); });
    }
}

} // namespace Vantrel::QST
