/*
 * Runs an edit on the library's document, has the viewer's document reload from it, and refreshes
 * the view and side panels afterwards. If the edit fails, or the reload fails with the current
 * slot unchanged, the snapshot ring is asked to revert the library's document.
 */
#include "app/edit/EditFlow.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/SideBarSet.h"
#include "app/view/CAttachmentsViewDlgBar.h"
#include "app/view/CBookmarksViewDlgBar.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

namespace {

// The reason comes back unchanged when the revert succeeds; otherwise the ring's error follows it
// on a new line.
std::u16string WithRevert(C_DocumentSnapshots& ring, std::u16string reason) {
    if (!ring.Revert()) {
        reason += u"\n";
        reason += Platform::Utf8ToUtf16Replacing(ring.LastError());
    }
    return reason;
}

} // namespace

S_EditResult ApplyDocumentEdit(C_PDF_Doc& doc, const DocumentEdit& edit) {
    C_DocumentSnapshots* ring = doc.Snapshots();
    Platform::PdfEdit::PdfEditLibrary* library = doc.Library();
    if (ring == nullptr || library == nullptr) {
        return {false, u"This document cannot be edited."};
    }
    std::u16string reason = edit(*library, ring->LibraryHandle());
    if (!reason.empty()) {
        return {false, WithRevert(*ring, std::move(reason))};
    }
    // Read before the reload, so that a failure can be told apart by whether the current slot
    // moved.
    const std::int32_t before = ring->CurrentSlot();
    if (!doc.ReloadDocumentAfterEdit()) {
        // The document told its reason; the library's document goes back to the shown state
        // when no snapshot was written.
        if (ring->CurrentSlot() == before) {
            // Starting from an empty reason, a failed revert yields a newline and the error, and
            // substr(1) drops that newline. The empty check is needed because substr(1) throws on
            // an empty string.
            std::u16string left = WithRevert(*ring, {});
            return {false, left.empty() ? std::u16string{} : left.substr(1)};
        }
        return {false, {}};
    }
    return {true, {}};
}

void FollowDocument(C_PDF_View& view) {
    view.EnsurePageDrawn();
    view.ApplyZoom(true);
    view.update();
    // An edit, Undo or Redo may change the bookmarks and the attachments.
    if (C_QST_Frame* frame = MainFrame()) {
        SideBarSet& bars = frame->SideBars();
        // The cast gives null for a panel that is null or of another type, and the refill is then
        // skipped.
        if (auto* panel = dynamic_cast<CBookmarksViewDlgBar*>(bars.MadePanel(kBookmarksPanel))) {
            panel->FillTree(&view.Doc());
        }
        if (auto* panel =
                dynamic_cast<CAttachmentsViewDlgBar*>(bars.MadePanel(kAttachmentsPanel))) {
            panel->FillList(&view.Doc());
        }
    }
}

} // namespace Vantrel::QST
