#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "pdf/reader/C_PDF_Catalog.h"
#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/reader/C_PDF_Reader.h"
#include "pdf/reader/IPDF_DocumentView.h"
#include "pdf/reader/IPDF_ResourceCaches.h"
#include "pdf/reader/IPasswordPrompt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace Vantrel::QST {

class C_PDF_AcroForm;
class C_PDF_NameDictionary;
class C_PDF_Outlines;
struct S_PDF_DestinationLookup;

// One open PDF file: the reader's parts (file, lexer, trailer, cross-reference, resolver,
// security handler), the catalog, the document-wide resource caches, the page tree and the
// catalog's Dests dictionary, all owned. The caches belong to the renderer and are made through
// the factory given at construction (none: resources dictionaries list nothing). Open returns
// false when the file cannot be read (message 11 has been reported) and throws C_PDF_Exception
// for everything else (1 object not found, 2 damaged, 3 password not given, 4 unsupported
// encryption; a standard exception inside, such as memory running out, becomes 2 with its
// reason); the parts built so far stay until the document is destroyed. A page that cannot
// be read is skipped: GetPage gives null for it and the page count stays what the tree says.
// The user's conversion options are not touched. One thread.
class C_PDF_Document : public C_FixedPosSize_Document {
  public:
    using CachesFactory = std::function<std::unique_ptr<IPDF_ResourceCaches>(
        C_PDF_ObjectResolver& resolver, C_PDF_Document& document)>;

    explicit C_PDF_Document(CachesFactory makeCaches = {}, S_PDF_Limits limits = {});
    ~C_PDF_Document() override;

    // flag 0 builds the page tree lazily (page 1 only); any other value builds it in full,
    // falling back to a lazy tree when the full build fails.
    [[nodiscard]] bool Open(const std::filesystem::path& path,
                            const std::u16string& password,
                            std::int32_t flag) override;
    // The same over bytes in memory (tests, documents embedded in others).
    void OpenMemory(std::vector<std::uint8_t> bytes, const std::u16string& password, bool full);

    // Page n from 1 without (GetPage) or with (GetPageWithResources) its resources object;
    // flag non-zero decodes its contents. Null when there is no such page.
    [[nodiscard]] C_PDF_PageTreeNode_or_Page* GetPage(std::int32_t pageNumber,
                                                      std::int32_t flag) override;
    [[nodiscard]] C_PDF_PageTreeNode_or_Page* GetPageWithResources(std::int32_t pageNumber,
                                                                   std::int32_t flag) override;

    void ReleaseCaches(bool force) override;
    // Frees what page n's record gathered since it was read (its capture, its annotation list,
    // its decoded contents), for a caller done with the page; the record itself, its size and
    // its resources stay (cached forms may borrow the resources). Nothing for a page the tree
    // has not built.
    void ReleasePageRecord(std::int32_t pageNumber);

    // Rebuilds a lazily built page tree in full. The analysis data the conversions stored on
    // page 1 moves to the new page 1; the view (may be null) takes the new record of its page
    // and samples the page kinds. A failing rebuild keeps the old tree (with a warning).
    void ReloadPageTreeForView(IPDF_DocumentView* view);
    void ReloadPageTree(IConversionViewState* view) override;

    // Completes a jump into this document that the frame asked for (g_bPendingJump).
    void UpdateFrameForView(IPDF_DocumentView& view);
    void UpdateFrame(IFrameJumpTarget* window) override;

    // Asked when the document needs a password; null means nobody can be asked.
    void SetPasswordPrompt(IPasswordPrompt* prompt) { passwordPrompt = prompt; }

    // Parts, valid after a successful Open.
    [[nodiscard]] C_PDF_Reader* Reader() const { return reader.get(); }
    [[nodiscard]] C_PDF_ObjectResolver& Resolver() const { return reader->Resolver(); }
    [[nodiscard]] const C_PDF_Catalog* Catalog() const { return catalog.get(); }
    [[nodiscard]] C_PDF_PageTree* PageTree() const { return pageTree.get(); }
    [[nodiscard]] IPDF_ResourceCaches* Caches() const { return caches.get(); }
    // The catalog's Dests dictionary as resolved at open, or null.
    [[nodiscard]] const S_PDF_Object* Dests() const { return dests.get(); }
    // The Names dictionary, the outline and the interactive form, built at open.
    [[nodiscard]] const C_PDF_NameDictionary* NameDictionary() const {
        return nameDictionary.get();
    }
    [[nodiscard]] const C_PDF_Outlines* Outlines() const { return outlines.get(); }
    [[nodiscard]] const C_PDF_AcroForm* AcroForm() const { return acroForm.get(); }
    // Where named destinations of this document are found (links, outline items, actions).
    [[nodiscard]] S_PDF_DestinationLookup DestinationLookup() const;
    [[nodiscard]] const S_PDF_Limits& Limits() const { return limits; }
    // Counts page-tree rebuilds, so holders of page records can tell theirs went away.
    [[nodiscard]] std::uint32_t PageTreeGeneration() const { return pageTreeGeneration; }

  private:
    void Finish(std::unique_ptr<C_PDF_Reader> opened, bool full);
    [[nodiscard]] std::unique_ptr<C_PDF_PageTree> BuildTree(bool lazy);
    void BuildNavigation();
    [[nodiscard]] S_PDF_PasswordOptions PasswordOptions(const std::u16string& password) const;
    [[nodiscard]] C_PDF_PageTreeNode_or_Page*
    Page(std::int32_t pageNumber, std::int32_t flag, bool withResources);

    CachesFactory makeCaches;
    S_PDF_Limits limits;
    IPasswordPrompt* passwordPrompt = nullptr;
    // Declaration order is construction order: each part borrows the ones above it, so the
    // page tree (whose resources point into the caches) goes before the caches.
    std::unique_ptr<C_PDF_Reader> reader;
    std::unique_ptr<C_PDF_Catalog> catalog;
    std::unique_ptr<IPDF_ResourceCaches> caches;
    std::unique_ptr<C_PDF_PageTree> pageTree;
    std::unique_ptr<S_PDF_Object> dests;
    // Destinations inside these borrow from the Names dictionary and from dests.
    std::unique_ptr<C_PDF_NameDictionary> nameDictionary;
    std::unique_ptr<C_PDF_Outlines> outlines;
    std::unique_ptr<C_PDF_AcroForm> acroForm;
    std::uint32_t pageTreeGeneration = 0;
};

// Moves what the layout analysis and the column templates stored on a page record to another
// record of the same page (the target's own lists are emptied first).
void MoveAnalysisData(C_Minimal_4_Conversion_PageTreeNode_or_Page& from,
                      C_Minimal_4_Conversion_PageTreeNode_or_Page& to);

} // namespace Vantrel::QST
