#include "app/edit/EditFlow.h"

#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

namespace {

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
    const std::int32_t before = ring->CurrentSlot();
    if (!doc.ReloadDocumentAfterEdit()) {
        // The document told its reason; the library's document goes back to the shown state
        // when no snapshot was written.
        if (ring->CurrentSlot() == before) {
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
}

} // namespace Vantrel::QST
