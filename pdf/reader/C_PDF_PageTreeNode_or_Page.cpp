/*
 * Keeps what a page can drop and make again: decoded contents, annotation list and resources
 * object. LoadContents gathers the bytes in a buffer while ReadContentPieces hands them out in
 * pieces, both from the same contentsValue. Names resolve through one raw pointer,
 * resourcesObject, whether the node owns the object or borrows it, so owner and pointer must
 * change together.
 */
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"

#include "pdf/reader/C_PDF_ContentPieces.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_PageAnnotations.h"
#include "pdf/reader/C_PDF_Resources.h"

#include <algorithm>

namespace Vantrel::QST {

C_PDF_PageTreeNode_or_Page::~C_PDF_PageTreeNode_or_Page() {
    ClearImagePlacements(*this);
}

ImageRecordPtr C_PDF_PageTreeNode_or_Page::GetImage(const S_ImageReference& reference) {
    // A negative object number gives the caches nothing to look up, so it ends like a page without
    // caches.
    if (caches == nullptr || reference.objectNumber < 0) {
        return NoImageRecord();
    }
    return caches->LoadImageCopy(reference.objectNumber, reference.generation, resourcesObject);
}

void C_PDF_PageTreeNode_or_Page::LoadContents(C_PDF_ObjectResolver& resolver,
                                              std::int64_t maxBytes) {
    if (contentsLoaded || contentsValue == nullptr) {
        return;
    }
    // Set before decoding: if that throws, a later call returns early until DropContents clears
    // the flag.
    contentsLoaded = true;
    C_PDF_ContentPieces pieces(contentsValue.get(), resolver, maxBytes);
    contentsAbsent = pieces.Absent();
    while (pieces.Next(contents)) {
    }
}

std::unique_ptr<C_PDF_ContentPieces>
C_PDF_PageTreeNode_or_Page::ReadContentPieces(C_PDF_ObjectResolver& resolver,
                                              std::int64_t maxBytes) const {
    return std::make_unique<C_PDF_ContentPieces>(contentsValue.get(), resolver, maxBytes);
}

void C_PDF_PageTreeNode_or_Page::DropContents() {
    // Swapping with a temporary frees the buffer; clear() would keep its capacity.
    std::vector<std::uint8_t>().swap(contents);
    contentsAbsent = true;
    contentsLoaded = false;
}

S_PDF_ResolvedValue C_PDF_PageTreeNode_or_Page::ReadAnnots(C_PDF_ObjectResolver& resolver) const {
    if (annotsValue != nullptr) {
        return S_PDF_ResolvedValue::Of(annotsValue.get(), resolver);
    }
    if (!annotsInPageObject) {
        return {};
    }
    std::unique_ptr<S_PDF_Object> pageObject = resolver.FetchObject(objectNumber, generation);
    const S_PDF_Object* annots = pageObject->Lookup("Annots");
    if (annots == nullptr || !annots->Is(PdfType::Array)) {
        return {};
    }
    S_PDF_ResolvedValue value;
    // This pointer leads into pageObject. Moving the unique_ptr into owned leaves the object at
    // its address and keeps it alive with the result.
    value.value = annots;
    value.owned = std::move(pageObject);
    return value;
}

void C_PDF_PageTreeNode_or_Page::SetOwnedResources(std::unique_ptr<C_PDF_Resources> value) {
    ownedResources = std::move(value);
    resourcesObject = ownedResources.get();
}

void C_PDF_PageTreeNode_or_Page::LendResources(C_PDF_Resources* value) {
    // The node does not delete a lent object, so the lender must keep it alive while names resolve
    // through it.
    ownedResources.reset();
    resourcesObject = value;
}

void C_PDF_PageTreeNode_or_Page::ReleaseAnnotations() {
    // Cleared before the list it points to is destroyed, so it does not dangle.
    annotations = nullptr;
    annotationList.reset();
}

void C_PDF_PageTreeNode_or_Page::ReleaseResources() {
    for (const auto& kid : kids) {
        kid->ReleaseResources();
    }
    ownedResources.reset();
    resourcesObject = nullptr;
}

} // namespace Vantrel::QST
