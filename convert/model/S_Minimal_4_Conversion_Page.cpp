/*
 * Creates and renews the content of a page in a chain, and takes the chain apart in a loop.
 */
#include "convert/model/S_Minimal_4_Conversion_Page.h"

namespace Vantrel::QST {

namespace {

std::unique_ptr<S_FixedPosSize_PageContent>
MakeContent(C_Minimal_4_Conversion_PageTreeNode_or_Page* page, C_FixedPosSize_Document* document) {
    return std::make_unique<S_FixedPosSize_PageContent>(1.0, 1.0, 1.0, 1.0, 1.0, document, 0, page);
}

} // namespace

S_Minimal_4_Conversion_Page::S_Minimal_4_Conversion_Page(
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page, C_FixedPosSize_Document* document)
    : pageContent(MakeContent(page, document)) {}

S_Minimal_4_Conversion_Page::~S_Minimal_4_Conversion_Page() {
    // Detach the followers one by one; each is destroyed with an empty tail.
    std::unique_ptr<S_Minimal_4_Conversion_Page> follower = std::move(next);
    while (follower) {
        // Move assignment empties the node's next before deleting the node, so its destructor
        // finds no followers.
        follower = std::move(follower->next);
    }
}

// Reads page and document from the old content, which therefore must exist and is destroyed only
// once its replacement is built.
void S_Minimal_4_Conversion_Page::RenewPageContent() {
    pageContent = MakeContent(pageContent->page, pageContent->document);
}

} // namespace Vantrel::QST
