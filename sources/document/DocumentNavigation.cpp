/*
 * Turns a PDF's outline entries and a page's link annotations into targets a viewer can follow.
 * Both readers pass each item's destination and action through ActionOf, which settles on one kind
 * of action with a page, a point or a text. Within this document the page is found first, because
 * the point can be mapped only through that page's geometry. Titles and file names pass through
 * LineText, so each stays on one line.
 */
#include "sources/document/DocumentNavigation.h"

#include "pdf/reader/C_PDF_AnnotationList.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Outlines.h"
#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/S_PDF_Destination.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

namespace {

// The page a destination names in this document; 0 for none. A page given as a number is an
// index from 0 (files that wrote an index where a reference belongs).
std::int32_t PageNumberOf(const S_PDF_Destination& destination, C_PDF_Document& document) {
    if (destination.pageType == PdfType::Reference) {
        const C_PDF_PageTree* tree = document.PageTree();
        const std::int32_t number =
            tree != nullptr
                ? tree->FindPageIndex(destination.pageObject, destination.pageGeneration)
                : -1;
        // The lookup's result is used as a page number from 1; a result below 1, or no page tree,
        // becomes 0 for no page.
        return number > 0 ? number : 0;
    }
    // In a document of 10 pages, index 0 gives page 1 and index 9 gives page 10, while 10 or -1
    // gives 0.
    if (destination.pageIndex && *destination.pageIndex >= 0 &&
        *destination.pageIndex < document.pageCount) {
        return static_cast<std::int32_t>(*destination.pageIndex + 1);
    }
    return 0;
}

// The point a destination shows at the view's top-left corner: its left and top where it gives
// them, the page box's left or top edge for the one it leaves out.
std::optional<S_PagePoint> PositionOf(const S_PDF_Destination& destination,
                                      C_PDF_Document& document,
                                      std::int32_t pageNumber) {
    // A destination with neither coordinate names just a page, so there is no point to compute.
    if (!destination.left && !destination.top) {
        return std::nullopt;
    }
    const C_PDF_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return std::nullopt;
    }
    const C_PageGeometry geometry = C_PageGeometry::Of(page);
    // Maps the display origin back to user space to get the edges that stand in for a missing
    // coordinate. On an unrotated page with the box [0 0 612 792] the corner is (0, 792), so a
    // destination with only top 700 becomes (0, 700), which is 92 points below the top in display
    // space.
    const S_PagePoint corner = geometry.DisplayToUser({0, 0});
    return geometry.UserToDisplay(
        {destination.left ? static_cast<double>(*destination.left) : corner.x,
         destination.top ? static_cast<double>(*destination.top) : corner.y});
}

S_DocumentTarget TargetOf(const S_PDF_Destination& destination, C_PDF_Document& document) {
    S_DocumentTarget target;
    target.pageNumber = PageNumberOf(destination, document);
    // Page 0 has no geometry to map through, so the position stays unset.
    if (target.pageNumber > 0) {
        target.position = PositionOf(destination, document, target.pageNumber);
    }
    return target;
}

// What an outline entry or a link does, before it is moved into the caller's record. The uri
// member also carries the file path of a remote or launch action.
struct S_Action {
    DocumentActionKind kind = DocumentActionKind::None;
    S_DocumentTarget target;
    std::string uri;
};

// A destination given directly on the item wins and the action is then ignored. With neither, or
// with an action of no kind, the result is None; an action of a kind not handled here is Other. A
// GoTo whose page cannot be found keeps its kind and has page number 0.
S_Action ActionOf(const S_PDF_Destination& destination,
                  const S_PDF_Action* action,
                  C_PDF_Document& document) {
    if (!destination.IsEmpty()) {
        return {DocumentActionKind::GoTo, TargetOf(destination, document), {}};
    }
    if (action == nullptr || action->Kind().empty()) {
        return {};
    }
    const std::string_view kind = action->Kind();
    if (kind == "GoTo") {
        // A GoTo without a usable destination is reported as None, so callers do not get a jump
        // with nowhere to go.
        if (!action->destination || action->destination->IsEmpty()) {
            return {};
        }
        return {DocumentActionKind::GoTo, TargetOf(*action->destination, document), {}};
    }
    if (kind == "URI") {
        return {DocumentActionKind::Uri, {}, action->uri};
    }
    if (kind == "GoToR") {
        S_Action remote{DocumentActionKind::GoToRemote, {}, {}};
        if (action->file) {
            remote.uri = LineText(*action->file);
        }
        // The page of a remote destination is an index into the other file.
        if (action->destination && action->destination->pageIndex &&
            *action->destination->pageIndex >= 0 && *action->destination->pageIndex < 1 << 30) {
            // The index is below 1 << 30 here, so adding 1 cannot overflow the 32-bit page number.
            // It is not compared with this document's page count, because it counts pages of the
            // other file.
            remote.target.pageNumber =
                static_cast<std::int32_t>(*action->destination->pageIndex + 1);
        }
        return remote;
    }
    if (kind == "Launch") {
        S_Action launch{DocumentActionKind::Launch, {}, {}};
        if (action->launchFile && action->launchFile->path) {
            launch.uri = LineText(*action->launchFile->path);
        }
        return launch;
    }
    return {DocumentActionKind::Other, {}, {}};
}

} // namespace

std::vector<S_DocumentOutlineEntry> ReadDocumentOutline(C_PDF_Document& document) {
    std::vector<S_DocumentOutlineEntry> entries;
    const C_PDF_Outlines* outlines = document.Outlines();
    if (outlines == nullptr) {
        return entries;
    }
    // The tree arrives as a flat run of items; the depth copied into each entry is what preserves
    // the nesting.
    for (const auto& item : outlines->Items()) {
        if (item->dictionary == nullptr) {
            continue; // the one empty item of an outline without entries
        }
        S_Action action =
            ActionOf(item->destination, item->action ? &*item->action : nullptr, document);
        entries.push_back({LineText(item->title), item->depth, action.kind,
                           std::move(action.target), std::move(action.uri)});
    }
    return entries;
}

std::vector<S_DocumentLink> ReadDocumentLinks(C_PDF_Document& document, std::int32_t pageNumber) {
    std::vector<S_DocumentLink> links;
    const C_PDF_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return links;
    }
    const C_PageGeometry geometry = C_PageGeometry::Of(page);
    const S_PDF_ResolvedValue annots = page->ReadAnnots(document.Resolver());
    const C_PDF_AnnotationList list(annots.value, document.Resolver(), document.Limits(), false,
                                    document.DestinationLookup());
    for (const S_PDF_LinkAnnotation& link : list.Links()) {
        S_Action action = ActionOf(link.destination, link.action.get(), document);
        // The rectangle is mapped through the geometry of the page that holds the link, whereas
        // the target's point was mapped through that of the page it leads to.
        links.push_back({geometry.UserRectToDisplay(link.x1, link.y1, link.x2, link.y2),
                         action.kind, std::move(action.target), std::move(action.uri)});
    }
    return links;
}

std::string LineText(std::u16string_view text) {
    std::u16string line(text);
    // Replaces unit by unit, so the length stays the same and "a\r\nb" becomes "a", two spaces and
    // "b". Surrogates lie far above 0x20, so pairs are left whole.
    for (char16_t& unit : line) {
        if (unit < 0x20) {
            unit = u' ';
        }
    }
    return Platform::Utf16ToUtf8(line);
}

} // namespace Vantrel::QST
