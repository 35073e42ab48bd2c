#pragma once

#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ContentPieces;
class C_PDF_PageAnnotations;
class C_PDF_ObjectResolver;
class C_PDF_Resources;
class IPDF_ResourceCaches;

// One node of the page tree: an intermediate node with its kids, or a page. A page carries its
// size, rotation and number in the base record, its Resources value (its own, or the nearest
// ancestor's, shared), a copy of its Contents value and where its Annots are; its content
// streams are decoded once on request, and its resources object and annotations object are
// built only when a caller asks for a page with resources (the annotations are read when they
// are first asked for). A default-made node is an empty container for content parsed outside the
// tree (forms, tiling cells, Type 3 glyphs), whose resources are lent to it. Owns its kids and
// its own resources object. One thread; throws only bad_alloc.
class C_PDF_PageTreeNode_or_Page : public C_FixedPosSize_PageTreeNode_or_Page {
  public:
    C_PDF_PageTreeNode_or_Page() = default;
    ~C_PDF_PageTreeNode_or_Page() override;

    // The image XObject (object number, generation) read with this page's resources; a null
    // record when it is no image or the page has no caches.
    [[nodiscard]] ImageRecordPtr GetImage(const S_ImageReference& reference) override;

    // Decodes the Contents value (one stream, or an array of streams joined by a single space
    // so that operators at the seams stay apart) once; a part that fails to decode counts as a
    // space. Missing contents leave ContentsAbsent() true.
    void LoadContents(C_PDF_ObjectResolver& resolver, std::int64_t maxBytes);
    [[nodiscard]] bool ContentsAbsent() const { return contentsAbsent; }
    [[nodiscard]] std::span<const std::uint8_t> Contents() const { return contents; }
    // The same bytes a piece at a time (see C_PDF_ContentPieces), for a reader that never
    // needs them whole: the content parser.
    [[nodiscard]] std::unique_ptr<C_PDF_ContentPieces>
    ReadContentPieces(C_PDF_ObjectResolver& resolver, std::int64_t maxBytes) const;
    // Frees the decoded contents once they are parsed (a parsed page keeps its operators, not
    // the bytes); a later LoadContents decodes them again.
    void DropContents();

    // Whether the page has an Annots entry, and that entry resolved (an empty record when the
    // page has none or it cannot be read). An array written in the page object is read again
    // from that object, so the page keeps nothing of it meanwhile.
    [[nodiscard]] bool HasAnnots() const { return annotsValue != nullptr || annotsInPageObject; }
    [[nodiscard]] S_PDF_ResolvedValue ReadAnnots(C_PDF_ObjectResolver& resolver) const;

    // The resources object that names apply to: owned (pages) or lent (containers); null when
    // none was built.
    [[nodiscard]] C_PDF_Resources* Resources() const { return resourcesObject; }
    void SetOwnedResources(std::unique_ptr<C_PDF_Resources> value);
    void LendResources(C_PDF_Resources* value);
    // Drops the annotation list; a later request with resources reads it anew.
    void ReleaseAnnotations();
    // Drops the resources object (and those of the kids); a later request builds a new one.
    void ReleaseResources();

    bool isPage = false;
    // The reference that led to this node; -1 when it did not come from one.
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    // The Resources value in force: the node's own, or shared with the ancestor that has it.
    std::shared_ptr<const S_PDF_Object> resourcesValue;
    std::unique_ptr<S_PDF_Object> contentsValue;
    // A copy of the Annots value when it is a reference or the page is no object of its own;
    // annotsInPageObject when it is an array in the page object (objectNumber, generation), a
    // kid given by reference.
    std::unique_ptr<S_PDF_Object> annotsValue;
    bool annotsInPageObject = false;
    IPDF_ResourceCaches* caches = nullptr; // borrowed from the document
    // Made with the resources (C_PDF_PageTree::GetPage), read on first use; null until then or
    // without Annots. The base record's `annotations` points to it.
    std::unique_ptr<C_PDF_PageAnnotations> annotationList;
    std::vector<std::unique_ptr<C_PDF_PageTreeNode_or_Page>> kids;

  private:
    bool contentsAbsent = true;
    bool contentsLoaded = false;
    std::vector<std::uint8_t> contents;
    std::unique_ptr<C_PDF_Resources> ownedResources;
    C_PDF_Resources* resourcesObject = nullptr;
};

} // namespace Vantrel::QST
