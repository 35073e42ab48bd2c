/*
 * Renames and deletes bookmarks and attachments, starting from what is selected in the matching
 * side panel. Each command first gets a choice, which pairs the active editable view with the
 * selected item, then asks for new text or a confirmation, and last hands RunEdit a lambda that
 * makes the change in the PDF library. The lambda returns empty text on success and a message on
 * failure. The same choice functions decide whether the commands are enabled, so both follow one
 * rule.
 */
#include "app/tools/PanelEditCommands.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/BookmarkEdits.h"
#include "app/view/CAttachmentsViewDlgBar.h"
#include "app/view/CBookmarksViewDlgBar.h"
#include "app/view/C_PDF_View.h"
#include "common/MessageBoxModel.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"
#include "platform/ui/ModalResponder.h"

#include <QInputDialog>

#include <optional>

namespace Vantrel::QST {

namespace {

// The cast gives null when the set hands back no panel or one of another type; ChoiceIn takes both
// as no choice.
CBookmarksViewDlgBar* BookmarksPanel(C_QST_Frame& frame) {
    return dynamic_cast<CBookmarksViewDlgBar*>(frame.SideBars().MadePanel(kBookmarksPanel));
}

CAttachmentsViewDlgBar* AttachmentsPanel(C_QST_Frame& frame) {
    return dynamic_cast<CAttachmentsViewDlgBar*>(frame.SideBars().MadePanel(kAttachmentsPanel));
}

// The active editable view and what is selected in the panel, when the panel shows the view's
// document.
template <typename Chosen> struct S_PanelChoice {
    // Not owned. ChoiceIn fills it with a non-null view, so the commands dereference it without a
    // test.
    C_PDF_View* view = nullptr;
    Chosen chosen;
};

// Works for both panels: the member pointer names the panel's own selection getter, and Chosen is
// deduced from what that getter returns.
template <typename Panel, typename Chosen>
auto ChoiceIn(const Panel* panel, std::optional<Chosen> (Panel::*choose)() const)
    -> std::optional<S_PanelChoice<Chosen>> {
    C_PDF_View* view = EditableView();
    // The documents are compared by address, so the selection of a panel that shows another
    // document is not applied to the active one. The null tests must come first, since the
    // comparison uses both pointers.
    if (panel == nullptr || view == nullptr || panel->ShownDocument() != &view->Doc()) {
        return std::nullopt;
    }
    std::optional<Chosen> chosen = (panel->*choose)();
    if (!chosen) {
        return std::nullopt;
    }
    return S_PanelChoice<Chosen>{view, std::move(*chosen)};
}

std::optional<S_PanelChoice<S_ChosenBookmark>> BookmarkChoice(C_QST_Frame& frame) {
    return ChoiceIn(BookmarksPanel(frame), &CBookmarksViewDlgBar::ChosenBookmark);
}

std::optional<S_PanelChoice<std::string>> AttachmentChoice(C_QST_Frame& frame) {
    return ChoiceIn(AttachmentsPanel(frame), &CAttachmentsViewDlgBar::ChosenAttachment);
}

// The new text typed over the old one; none when cancelled or left as it was.
std::optional<std::u16string>
AskNewText(const QString& title, const QString& label, const std::u16string& old) {
    QInputDialog dialog(MainFrame());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(QString::fromStdU16String(old));
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    std::u16string typed = dialog.textValue().toStdU16String();
    // Clearing the field gives an empty string, not nullopt, unless the old text was empty too.
    // The callers differ here: RenameBookmark passes an empty title on to the library,
    // RenameAttachment refuses an empty name.
    if (typed == old) {
        return std::nullopt;
    }
    return typed;
}

std::u16string Quoted(const std::u16string& text) {
    return std::u16string(u"\"").append(text).append(u"\"");
}

std::u16string NotThere(const std::u16string& what) {
    return std::u16string(what).append(u" is no longer in the document.");
}

// Adds the library's last error on a second line, or returns the text unchanged when there is
// none. Call it right after the failed call, before another library call can replace the error.
std::u16string LibraryReason(Platform::PdfEdit::PdfEditLibrary& library, std::u16string text) {
    if (!library.LastError().empty()) {
        text.append(u"\n").append(Platform::Utf8ToUtf16Replacing(library.LastError()));
    }
    return text;
}

void RenameBookmark(C_QST_Frame& frame) {
    const auto choice = BookmarkChoice(frame);
    if (!choice) {
        return;
    }
    // Refers into choice, which lives until the function ends. The lambda below captures its
    // locals by reference, so it must run before then.
    const S_ChosenBookmark& chosen = choice->chosen;
    const std::u16string old = Platform::Utf8ToUtf16Replacing(chosen.title);
    const std::optional<std::u16string> title =
        AskNewText(QStringLiteral("Rename Bookmark"), QStringLiteral("Label:"), old);
    if (!title) {
        return;
    }
    RunEdit(*choice->view,
            [&](Platform::PdfEdit::PdfEditLibrary& library, int id) -> std::u16string {
                // The bookmark is found again from its path and title when the edit runs, rather
                // than through a handle kept from before the dialog. The title goes in as the
                // panel's UTF-8 text, not as the converted copy made for the dialog and the
                // message.
                const int outline = FindShownOutline(library, id, chosen.path, chosen.title);
                if (outline == 0) {
                    return NotThere(std::u16string(u"The bookmark ").append(Quoted(old)));
                }
                if (library.SetOutlineTitle(outline, *title) == 0) {
                    return LibraryReason(library, u"The bookmark could not be renamed.");
                }
                return {};
            });
}

void DeleteBookmark(C_QST_Frame& frame) {
    const auto choice = BookmarkChoice(frame);
    if (!choice) {
        return;
    }
    const S_ChosenBookmark& chosen = choice->chosen;
    const std::u16string title = Platform::Utf8ToUtf16Replacing(chosen.title);
    const std::u16string question = std::u16string(u"Delete the bookmark ")
                                        .append(Quoted(title))
                                        .append(u" and the bookmarks under it?");
    // Only Yes goes on; every other answer leaves the bookmarks as they are.
    if (AskQuestion(Common::kMbYesNo, question) != Common::kIdYes) {
        return;
    }
    RunEdit(*choice->view,
            [&](Platform::PdfEdit::PdfEditLibrary& library, int id) -> std::u16string {
                const int outline = FindShownOutline(library, id, chosen.path, chosen.title);
                if (outline == 0) {
                    return NotThere(std::u16string(u"The bookmark ").append(Quoted(title)));
                }
                if (library.RemoveOutline(outline) == 0) {
                    return LibraryReason(library, u"The bookmark could not be deleted.");
                }
                return {};
            });
}

void RenameAttachment(C_QST_Frame& frame) {
    const auto choice = AttachmentChoice(frame);
    if (!choice) {
        return;
    }
    const std::u16string old = Platform::Utf8ToUtf16Replacing(choice->chosen);
    const std::optional<std::u16string> typed =
        AskNewText(QStringLiteral("Rename Attachment"), QStringLiteral("Name:"), old);
    if (!typed) {
        return;
    }
    // Both checks below use the processed name. AskNewText has already ruled out typed text equal
    // to the old name, but the processed name may still turn out equal to it, and then there is
    // nothing to do.
    const std::u16string name = TypedAttachmentName(*typed);
    if (name.empty()) {
        ShowErrorMessage(u"An attachment needs a name.");
        return;
    }
    if (name == old) {
        return;
    }
    RunEdit(*choice->view,
            [&](Platform::PdfEdit::PdfEditLibrary& library, int id) -> std::u16string {
                // The rename acts on the selected document, so selecting comes first; if it fails,
                // the || skips the rename and the same message is returned. For a.txt and b.txt it
                // reads: The attachment "a.txt" could not be renamed to "b.txt".
                if (library.SelectDocument(id) == 0 || library.RenameEmbeddedFile(old, name) == 0) {
                    return LibraryReason(library, std::u16string(u"The attachment ")
                                                      .append(Quoted(old))
                                                      .append(u" could not be renamed to ")
                                                      .append(Quoted(name))
                                                      .append(u"."));
                }
                return {};
            });
}

void RemoveAttachment(C_QST_Frame& frame) {
    const auto choice = AttachmentChoice(frame);
    if (!choice) {
        return;
    }
    const std::u16string name = Platform::Utf8ToUtf16Replacing(choice->chosen);
    const std::u16string question =
        std::u16string(u"Remove the attachment ").append(Quoted(name)).append(u" from the PDF?");
    if (AskQuestion(Common::kMbYesNo, question) != Common::kIdYes) {
        return;
    }
    RunEdit(*choice->view,
            [&](Platform::PdfEdit::PdfEditLibrary& library, int id) -> std::u16string {
                if (library.SelectDocument(id) == 0 || library.RemoveEmbeddedFile(name) == 0) {
                    return LibraryReason(
                        library, NotThere(std::u16string(u"The attachment ").append(Quoted(name))));
                }
                return {};
            });
}

} // namespace

void InstallPanelEditCommands(C_QST_Frame& frame) {
    // The handlers keep a reference to the frame, so the frame must outlive them.
    frame.OnCommand(Command::kRenameBookmark, [&frame] { RenameBookmark(frame); });
    frame.OnCommand(Command::kDeleteBookmark, [&frame] { DeleteBookmark(frame); });
    frame.OnCommand(Command::kRenameAttachment, [&frame] { RenameAttachment(frame); });
    frame.OnCommand(Command::kRemoveAttachment, [&frame] { RemoveAttachment(frame); });
    // The choice is worked out afresh at each update, and once more when a command runs, because
    // the selection or the active view may have changed in between.
    for (const std::uint32_t id : {Command::kRenameBookmark, Command::kDeleteBookmark}) {
        frame.OnUpdate(id, [&frame](Ui::CommandUpdate& update) {
            update.Enable(BookmarkChoice(frame).has_value());
        });
    }
    for (const std::uint32_t id : {Command::kRenameAttachment, Command::kRemoveAttachment}) {
        frame.OnUpdate(id, [&frame](Ui::CommandUpdate& update) {
            update.Enable(AttachmentChoice(frame).has_value());
        });
    }
}

} // namespace Vantrel::QST
