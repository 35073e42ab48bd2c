#pragma once

#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "pdf/reader/S_PDF_Destination.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

class IProgressSink;

class C_PDF_ObjectResolver;
class C_PDF_Resources;
class IPDF_ResourceCaches;

// The catalog's Pages tree as a tree of page objects, pages numbered from 1 in document order,
// with Resources, MediaBox, CropBox and Rotate inherited down the tree. A lazy tree stops as
// soon as one page is built, so a large document opens at once; its page count is nevertheless
// the root's Count. A Count that is no page count of the document (not a whole number, negative,
// above the object count, or 0 over kids) is replaced, with a warning, by the number of pages
// the kids hold: such a tree is built in full even when a lazy one was asked for. A kid that cannot
// be read (missing, empty, not a dictionary, a cycle back to an ancestor, nested past
// limits.maxNesting) is skipped with a warning and the pages after it are numbered on without a
// gap; nothing a page holds truncates the document. Borrows the resolver, limits, caches and
// progress sink. One thread. Throws C_PDF_Exception 1 when the Pages value is missing and 2 when
// the root is not a dictionary or has no Count.
class C_PDF_PageTree {
  public:
    C_PDF_PageTree(const S_PDF_Object* pagesValue,
                   C_PDF_ObjectResolver& resolver,
                   const S_PDF_Limits& limits,
                   IPDF_ResourceCaches* caches,
                   bool lazy,
                   IProgressSink* progress = nullptr);
    ~C_PDF_PageTree();
    C_PDF_PageTree(const C_PDF_PageTree&) = delete;
    C_PDF_PageTree& operator=(const C_PDF_PageTree&) = delete;

    // The page of number n (from 1), null when the tree has none (n out of range, a lazy tree
    // past page 1, a page that could not be read). withResources builds its resources object and
    // its annotation list on first request; loadContents decodes its content streams once.
    [[nodiscard]] C_PDF_PageTreeNode_or_Page*
    GetPage(std::int32_t pageNumber, bool loadContents, bool withResources);

    // The number of the page that object (number, generation) is; a page with the right
    // number and a wrong generation is the fallback (the last one wins); -1 when none.
    [[nodiscard]] std::int32_t FindPageIndex(std::int32_t objectNumber,
                                             std::int32_t generation) const;

    // Where the link annotations of pages asked for with resources find named destinations.
    void SetDestinationLookup(const S_PDF_DestinationLookup& value) { lookup = value; }

    // Drops every page's resources object (the caches are about to be emptied).
    void ReleasePageResources();

    // The root's Count, or the pages built when the Count could not be used.
    [[nodiscard]] std::int32_t PageCount() const { return pageCount; }
    [[nodiscard]] std::int32_t PagesBuilt() const {
        return static_cast<std::int32_t>(pages.size());
    }
    [[nodiscard]] bool Lazy() const { return lazy; }
    [[nodiscard]] const std::vector<std::unique_ptr<C_PDF_PageTreeNode_or_Page>>& TopLevel() const {
        return topLevel;
    }

  private:
    struct S_Inherited {
        std::shared_ptr<const S_PDF_Object> resources;
        std::shared_ptr<const S_PDF_Object> mediaBox;
        std::shared_ptr<const S_PDF_Object> cropBox;
        std::shared_ptr<const S_PDF_Object> rotate;
    };

    // Sets pageCount from the root's Count, or marks the tree as counting its kids (and built in
    // full) when the Count cannot be used; throws C_PDF_Exception 2 when there is no Count.
    void ReadCount(const S_PDF_Object& rootDictionary, std::int32_t rootObject);
    [[nodiscard]] bool HasKids(const S_PDF_Object& node);
    [[nodiscard]] std::int32_t ObjectCount() const;
    void BuildKids(const S_PDF_Object& kidsValue,
                   std::vector<std::unique_ptr<C_PDF_PageTreeNode_or_Page>>& into,
                   const S_Inherited& inherited,
                   int depth);
    [[nodiscard]] std::unique_ptr<C_PDF_PageTreeNode_or_Page>
    BuildNode(const S_PDF_Object& kidValue, const S_Inherited& inherited, int depth);
    // ownObject: the page is an object of its own (a kid given by reference), which can be
    // read again for its Annots.
    void MakePage(C_PDF_PageTreeNode_or_Page& page,
                  const S_PDF_Object& dictionary,
                  const S_Inherited& inherited,
                  bool ownObject);
    [[nodiscard]] S_Inherited Inherit(const S_PDF_Object& dictionary, const S_Inherited& parent);
    // The node's Resources value as the pages keep it: one copy for all the nodes that write
    // the same value (as merged documents and many producers repeat it on every page).
    [[nodiscard]] std::shared_ptr<const S_PDF_Object> SharedResources(const S_PDF_Object& value);
    void SetBox(C_PDF_PageTreeNode_or_Page& page, const S_Inherited& inherited);
    [[nodiscard]] std::int32_t ReadRotation(const S_PDF_Object* rotate);
    [[nodiscard]] bool Done() const { return lazy && !pages.empty(); }
    void Warn(const std::string& text);

    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    IPDF_ResourceCaches* caches;
    IProgressSink* progress;
    bool lazy;
    std::int32_t pageCount = 0;
    bool countFromKids = false;
    S_PDF_DestinationLookup lookup;
    std::unique_ptr<S_PDF_Object> root;
    std::vector<std::unique_ptr<C_PDF_PageTreeNode_or_Page>> topLevel;
    std::vector<C_PDF_PageTreeNode_or_Page*> pages; // page n at index n-1
    // Page-tree objects already built, by object number and generation: a kid reached a second
    // time (a cycle back to an ancestor, or a node shared by two parents, which would let a
    // small file name exponentially many pages) is skipped.
    std::unordered_set<std::uint64_t> visited;
    // The Resources values kept so far, by their content (see ValueFingerprint).
    std::unordered_map<std::string, std::shared_ptr<const S_PDF_Object>> sharedResources;
};

} // namespace Vantrel::QST
