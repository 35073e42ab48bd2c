#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_PageAnnotations.h"
#include "pdf/reader/C_PDF_Resources.h"

#include <algorithm>

namespace Vantrel::QST {

C_PDF_PageTreeNode_or_Page::~C_PDF_PageTreeNode_or_Page() {
    ClearImagePlacements(*this);
}

ImageRecordPtr C_PDF_PageTreeNode_or_Page::GetImage(const S_ImageReference& reference) {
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
    contentsLoaded = true;
    std::unique_ptr<S_PDF_Object> resolved = resolver.Resolve(contentsValue.get());
    if (resolved->Is(PdfType::Stream)) {
        AppendPart(resolver, *resolved, maxBytes);
        return;
    }
    if (!resolved->Is(PdfType::Array)) {
        return;
    }
    for (const S_PDF_Object* part = resolved->firstChild.get(); part != nullptr;
         part = part->next.get()) {
        const std::unique_ptr<S_PDF_Object> stream = resolver.Resolve(part);
        AppendPart(resolver, *stream, maxBytes);
    }
}

void C_PDF_PageTreeNode_or_Page::DropContents() {
    std::vector<std::uint8_t>().swap(contents);
    contentsAbsent = true;
    contentsLoaded = false;
}

void C_PDF_PageTreeNode_or_Page::AppendPart(C_PDF_ObjectResolver& resolver,
                                            const S_PDF_Object& part,
                                            std::int64_t maxBytes) {
    std::optional<std::vector<std::uint8_t>> decoded;
    if (part.Is(PdfType::Stream)) {
        decoded = resolver.DecodeStream(part);
    }
    if (!contentsAbsent) {
        contents.push_back(' ');
    }
    contentsAbsent = false;
    if (!decoded) {
        contents.push_back(' ');
        return;
    }
    // Many parts of one page could together pass what one stream may hold; the rest is dropped
    // like a stream that fails to decode.
    const auto room = static_cast<std::size_t>(maxBytes) -
                      std::min<std::size_t>(contents.size(), static_cast<std::size_t>(maxBytes));
    if (decoded->size() > room) {
        resolver.Warnings().Add("page contents exceed the decoded-size limit and are cut");
        decoded->resize(room);
    }
    contents.insert(contents.end(), decoded->begin(), decoded->end());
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
    value.value = annots;
    value.owned = std::move(pageObject);
    return value;
}

void C_PDF_PageTreeNode_or_Page::SetOwnedResources(std::unique_ptr<C_PDF_Resources> value) {
    ownedResources = std::move(value);
    resourcesObject = ownedResources.get();
}

void C_PDF_PageTreeNode_or_Page::LendResources(C_PDF_Resources* value) {
    ownedResources.reset();
    resourcesObject = value;
}

void C_PDF_PageTreeNode_or_Page::ReleaseResources() {
    for (const auto& kid : kids) {
        kid->ReleaseResources();
    }
    ownedResources.reset();
    resourcesObject = nullptr;
}

} // namespace Vantrel::QST
