/*
 * Turns the outline and links of an XPS document into actions: a web address, another file, or a
 * page with an optional position. Outline and Links both send each target through ActionOf, which
 * looks up a named target among the anchors of the page it leads to. PageNavigation supplies those
 * anchors, as well as the links themselves, from a map filled page by page on first request.
 */
#include "sources/document/XpsDocumentNavigation.h"

#include "sources/xps/C_XPS_ConversionSource.h"
#include "sources/xps/C_XPS_Exception.h"

#include <algorithm>

namespace Vantrel::QST {

// The reference points into the map and stays valid while other pages are added, since std::map
// does not move its elements.
const S_XPS_PageNavigation& C_XpsDocumentNavigation::PageNavigation(std::int32_t pageNumber) {
    const auto found = pages.find(pageNumber);
    if (found != pages.end()) {
        return found->second;
    }
    S_XPS_PageNavigation navigation;
    try {
        navigation = source.Draw().ReadNavigation(pageNumber);
    } catch (const C_XPS_Exception&) {
        // A page that cannot be drawn has no links and names of its own.
    }
    // A page that failed with C_XPS_Exception is stored with its empty result too, so it is not
    // drawn again on the next request. Other exceptions pass through and store nothing.
    return pages.emplace(pageNumber, std::move(navigation)).first->second;
}

C_XpsDocumentNavigation::S_Action C_XpsDocumentNavigation::ActionOf(std::string_view basePart,
                                                                    std::string_view uri) {
    const S_XPS_Target target = ResolveXpsTarget(source.Document(), basePart, uri);
    switch (target.kind) {
    case XpsTargetKind::None:
        return {};
    case XpsTargetKind::Web:
        return {DocumentActionKind::Uri, {}, target.uri};
    case XpsTargetKind::OtherFile:
        return {DocumentActionKind::GoToRemote, {}, target.uri};
    case XpsTargetKind::Page:
        break;
    }
    // The action starts with the page alone. A target without a name, or with a name that the
    // page's anchors lack, keeps this form and still leads to the page.
    S_Action action{DocumentActionKind::GoTo, {target.page, std::nullopt}, {}};
    if (target.page > 0 && !target.name.empty()) {
        const std::vector<S_XPS_Anchor>& anchors = PageNavigation(target.page).anchors;
        // The first anchor with the name wins if the page has several.
        const auto named = std::find_if(anchors.begin(), anchors.end(), [&](const S_XPS_Anchor& a) {
            return a.name == target.name;
        });
        if (named != anchors.end()) {
            action.target.position = S_PagePoint{named->box.left, named->box.top};
        }
    }
    return action;
}

std::vector<S_DocumentOutlineEntry> C_XpsDocumentNavigation::Outline() {
    std::vector<S_DocumentOutlineEntry> entries;
    for (const S_XPS_OutlineEntry& entry : ReadXpsOutline(source.Document())) {
        S_Action action = ActionOf(entry.basePart, entry.target);
        // Levels from the XPS outline are lowered by one, so level 1 becomes 0, the top level
        // here.
        entries.push_back({entry.title, entry.level - 1, action.kind, std::move(action.target),
                           std::move(action.uri)});
    }
    return entries;
}

std::vector<S_DocumentLink> C_XpsDocumentNavigation::Links(std::int32_t pageNumber) {
    std::vector<S_DocumentLink> links;
    // Page 1 is element 0. The number must belong to a page of the document, because the index is
    // used as it is.
    const std::string& pagePart =
        source.Document().PageParts()[static_cast<std::size_t>(pageNumber - 1)];
    // Copied: resolving a target may read (and keep) other pages.
    const std::vector<S_XPS_Link> found = PageNavigation(pageNumber).links;
    for (const S_XPS_Link& link : found) {
        S_Action action = ActionOf(pagePart, link.uri);
        links.push_back({{link.box.left, link.box.top, link.box.right, link.box.bottom},
                         action.kind,
                         std::move(action.target),
                         std::move(action.uri)});
    }
    return links;
}

} // namespace Vantrel::QST
