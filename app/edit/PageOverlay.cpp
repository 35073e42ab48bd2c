/*
 * Stamps a page of another PDF by way of a merge: the source is loaded and its page measured, all
 * its pages are appended to the edited document, the wanted one becomes a capture and is drawn on
 * each listed page. The library works on the selected document, so the selection moves to the
 * source and must return before the merge. Page numbers on both sides are checked while the edited
 * document is still unchanged.
 */
#include "app/edit/PageOverlay.h"

#include "app/edit/PageEdits.h"
#include "platform/pdfedit/PdfEditLibrary.h"

#include <algorithm>

namespace Vantrel::QST {

int OverlayTransparency(int darkness) {
    // A darkness of 130 gives 0 and one of -5 gives 100.
    return 100 - std::clamp(darkness, 0, 100);
}

std::u16string OverlayPageList(PdfEditLibrary& library,
                               int documentId,
                               const std::vector<int>& pages,
                               const S_OverlaySource& source) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    if (library.LoadFromFile(source.file) == 0) {
        return WithLibraryReason(library, u"Unable to load the source file!");
    }
    // Loading has selected the source, so its id is taken here, before the selection goes back.
    // The object must stay in scope until the merge has used that id.
    const TemporaryDocument loaded(library, library.SelectedDocument());
    const int sourceCount = library.PageCount();
    if (source.page < 1 || source.page > sourceCount) {
        return u"Source page number " + PageNumberText(source.page) +
               u" does not exist in the source file!";
    }
    const PointsFromTopLeft points(library);
    library.SelectPage(source.page);
    const double width = library.PageWidth();
    const double height = library.PageHeight();
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    const int count = library.PageCount();
    for (const int page : pages) {
        if (page < 1 || page > count) {
            return u"Failed to select page " + PageNumberText(page) + u"!";
        }
    }
    // The source's pages are appended; the chosen one becomes a capture of this document and
    // the others go again.
    if (library.MergeDocument(loaded.Id()) == 0) {
        return WithLibraryReason(library, u"Unable to merge the source file!");
    }
    // With 4 pages and source page 3 of 5, the merge adds pages 5 to 9 and page 7 is captured. The
    // capture takes it out of the document, so pages 5 to 8 are left over and DeletePages(5, 4)
    // removes them.
    const int capture = library.CapturePage(count + source.page);
    if (capture == 0) {
        return WithLibraryReason(library, u"Unable to merge the source file!");
    }
    // A source of one page leaves nothing to delete after the capture.
    if (sourceCount > 1 && library.DeletePages(count + 1, sourceCount - 1) == 0) {
        return WithLibraryReason(library, u"Unable to merge the source file!");
    }
    library.SetTransparency(OverlayTransparency(source.darkness));
    library.SetUnderlay(source.underlay ? 1 : 0);
    for (const int page : pages) {
        if (library.SelectPage(page) == 0 ||
            library.DrawCapturedPage(capture, 0, 0, width, height) == 0) {
            return WithLibraryReason(library,
                                     u"Failed to overlay page " + PageNumberText(page) + u"!");
        }
    }
    return {};
}

} // namespace Vantrel::QST
