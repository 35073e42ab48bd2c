/*
 * Opens a PDF from a file or from memory and owns the parts that read it. Both entry points go
 * through Finish, which builds reader, catalog, caches, page tree and navigation in that order
 * because later steps use the earlier ones. Afterwards, calls fetch pages from the tree, release
 * what they gathered, or swap a lazy tree for a full one. While pageTree is still null, page
 * lookups, record releases, reloads and jumps return without doing anything.
 */
#include "pdf/reader/C_PDF_Document.h"

#include "convert/model/ConversionSwitches.h"
#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/C_PDF_Outlines.h"
#include "pdf/reader/DocumentFailure.h"

#include <utility>

namespace Vantrel::QST {

namespace {

constexpr std::string_view kCannotOpen = "the document cannot be opened";

} // namespace

C_PDF_Document::C_PDF_Document(CachesFactory makeCaches, S_PDF_Limits limits)
    : makeCaches(std::move(makeCaches)), limits(limits) {
    documentKind = 1;
}

// Members go in reverse order: Dests, page tree (and the resources it holds), caches, catalog,
// reader. Nothing here can throw, so nothing needs swallowing.
C_PDF_Document::~C_PDF_Document() = default;

S_PDF_PasswordOptions C_PDF_Document::PasswordOptions(const std::u16string& password) const {
    S_PDF_PasswordOptions options;
    // The standard security handler takes passwords as bytes; characters beyond Latin-1 cannot
    // be part of a revision 2 or 3 password and become '?', which fails like any wrong password.
    options.password.reserve(password.size());
    // Each character below 0x100 becomes one byte: U+00E9 is stored as 0xE9, while U+20AC becomes
    // '?'.
    for (const char16_t c : password) {
        options.password.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
    options.unattendedConversion = g_bUnattendedConversion != 0;
    options.prompt = passwordPrompt;
    return options;
}

bool C_PDF_Document::Open(const std::filesystem::path& path,
                          const std::u16string& password,
                          std::int32_t flag) {
    return WithDocumentFailure(kCannotOpen, [&] {
        S_PDF_PasswordOptions options = PasswordOptions(password);
        std::unique_ptr<C_PDF_Reader> opened = C_PDF_Reader::OpenFile(path, options, limits);
        if (opened == nullptr) {
            return false;
        }
        Finish(std::move(opened), flag != 0);
        return true;
    });
}

void C_PDF_Document::OpenMemory(std::vector<std::uint8_t> bytes,
                                const std::u16string& password,
                                bool full) {
    WithDocumentFailure(kCannotOpen, [&] {
        S_PDF_PasswordOptions options = PasswordOptions(password);
        Finish(C_PDF_Reader::OpenMemory(std::move(bytes), options, limits), full);
    });
}

void C_PDF_Document::Finish(std::unique_ptr<C_PDF_Reader> opened, bool full) {
    reader = std::move(opened);
    catalog = std::make_unique<C_PDF_Catalog>(reader->Resolver(), reader->Trailer().Root());
    // An empty factory leaves caches null, and BuildTree then passes that null on to the page
    // tree.
    if (makeCaches) {
        caches = makeCaches(reader->Resolver(), *this);
    }
    if (full) {
        try {
            pageTree = BuildTree(false);
        } catch (const std::exception& e) {
            // A tree that fails in full may still give its first page, so the document opens.
            reader->Resolver().Warnings().Add(std::string("full page tree failed: ") + e.what());
        }
    }
    // pageTree is null here when a lazy tree was asked for or the full build threw. A lazy build
    // that throws is not caught in this method, so the open fails.
    if (pageTree == nullptr) {
        pageTree = BuildTree(true);
    }
    BuildNavigation();
    pageCount = pageTree->PageCount();
}

std::unique_ptr<C_PDF_PageTree> C_PDF_Document::BuildTree(bool lazy) {
    return std::make_unique<C_PDF_PageTree>(catalog->Pages(), reader->Resolver(), limits,
                                            caches.get(), lazy);
}

// The catalog's Dests dictionary is kept resolved for named destinations. The name dictionary,
// outlines and form fields are built by their own classes from the catalog's Names, Outlines
// and AcroForm values; this is where they are made, after the page tree that their
// destinations point into.
void C_PDF_Document::BuildNavigation() {
    C_PDF_ObjectResolver& resolver = reader->Resolver();
    nameDictionary = std::make_unique<C_PDF_NameDictionary>(catalog->Names(), resolver, limits);
    if (const S_PDF_Object* value = catalog->Dests()) {
        dests = resolver.Resolve(value);
    }
    // The lookup borrows nameDictionary and dests, so both are set before it is taken; one made
    // earlier would carry null for them.
    outlines = std::make_unique<C_PDF_Outlines>(catalog->Outlines(), resolver, limits,
                                                DestinationLookup());
    acroForm = std::make_unique<C_PDF_AcroForm>(catalog->AcroForm(), resolver, limits);
    const C_PDF_AnnotationList* fields = acroForm->FieldList();
    textForm = fields != nullptr && fields->HasTextFormField() ? 1 : 0;
    pageTree->SetDestinationLookup(DestinationLookup());
}

S_PDF_DestinationLookup C_PDF_Document::DestinationLookup() const {
    return {nameDictionary.get(), dests.get()};
}

C_PDF_PageTreeNode_or_Page*
C_PDF_Document::Page(std::int32_t pageNumber, std::int32_t flag, bool withResources) {
    if (pageTree == nullptr) {
        return nullptr;
    }
    C_PDF_PageTreeNode_or_Page* page = pageTree->GetPage(pageNumber, flag != 0, withResources);
    // A lazy tree returns null for pages it has not built, which is no damage: page 2 of 3 right
    // after a lazy open gives null without a warning. On a full tree, null for a number from 1 to
    // pageCount means the page was unreadable.
    if (page == nullptr && pageNumber >= 1 && pageNumber <= pageCount && !pageTree->Lazy()) {
        reader->Resolver().Warnings().Add("page " + std::to_string(pageNumber) +
                                          " cannot be read and is skipped");
    }
    return page;
}

C_PDF_PageTreeNode_or_Page* C_PDF_Document::GetPage(std::int32_t pageNumber, std::int32_t flag) {
    return Page(pageNumber, flag, false);
}

C_PDF_PageTreeNode_or_Page* C_PDF_Document::GetPageWithResources(std::int32_t pageNumber,
                                                                 std::int32_t flag) {
    return Page(pageNumber, flag, true);
}

void C_PDF_Document::ReleasePageRecord(std::int32_t pageNumber) {
    if (pageTree == nullptr) {
        return;
    }
    // The lookup asks for neither contents nor resources, so releasing a record does not first
    // load what it is about to free.
    if (C_PDF_PageTreeNode_or_Page* page = pageTree->GetPage(pageNumber, false, false)) {
        page->ReleaseCapture();
        page->ReleaseAnnotations();
        page->DropContents();
    }
}

// The tree's page resources point into the caches, so the caches receive a callback through which
// the pages can drop them; whether and when to call it is left to the caches.
void C_PDF_Document::ReleaseCaches(bool force) {
    if (caches == nullptr) {
        return;
    }
    (void)caches->ReleaseCaches(force, [this] {
        if (pageTree != nullptr) {
            pageTree->ReleasePageResources();
        }
    });
}

void C_PDF_Document::ReloadPageTree(IConversionViewState* /*view*/) {
    ReloadPageTreeForView(nullptr);
}

void C_PDF_Document::ReloadPageTreeForView(IPDF_DocumentView* view) {
    if (pageTree == nullptr) {
        return;
    }
    // With one page, or a tree built in full, there is nothing to rebuild: existing records stay
    // valid, the generation is unchanged and the view just samples.
    if (pageTree->PageCount() == 1 || !pageTree->Lazy()) {
        if (view != nullptr) {
            view->SamplePageKinds();
        }
        return;
    }
    ReleaseCaches(true);
    // The new tree is built beside the old one and installed once complete, so a throw leaves
    // pageTree and the records callers hold in place.
    std::unique_ptr<C_PDF_PageTree> rebuilt;
    try {
        rebuilt = BuildTree(false);
    } catch (const std::exception& e) {
        // The reader's own failures and standard ones (memory) alike keep the old tree.
        reader->Resolver().Warnings().Add(std::string("page tree rebuild failed: ") + e.what());
        return;
    }
    // Analysis data moves before the swap, while both first-page records are reachable; if either
    // is null, the old data goes away with the old tree.
    C_PDF_PageTreeNode_or_Page* oldFirst = pageTree->GetPage(1, false, false);
    C_PDF_PageTreeNode_or_Page* newFirst = rebuilt->GetPage(1, false, false);
    if (oldFirst != nullptr && newFirst != nullptr) {
        MoveAnalysisData(*oldFirst, *newFirst);
    }
    // The old tree lives until the view holds the new records.
    rebuilt->SetDestinationLookup(DestinationLookup());
    std::unique_ptr<C_PDF_PageTree> old = std::exchange(pageTree, std::move(rebuilt));
    ++pageTreeGeneration;
    pageCount = pageTree->PageCount();
    if (view != nullptr) {
        view->SamplePageKinds();
        // GetPage gives null when the view's page cannot be read, so the view may be handed null
        // here.
        view->SetCurrentPageRecord(GetPage(view->CurrentPageNumber(), 0));
    }
}

void C_PDF_Document::UpdateFrame(IFrameJumpTarget* /*window*/) {}

void C_PDF_Document::UpdateFrameForView(IPDF_DocumentView& view) {
    if (!g_bPendingJump || pageTree == nullptr) {
        return;
    }
    // Cleared before the lookup, so a jump whose target matches no page is dropped instead of
    // being retried on the next call.
    g_bPendingJump = false;
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    view.PendingJumpTarget(objectNumber, generation);
    const std::int32_t page = pageTree->FindPageIndex(objectNumber, generation);
    if (page >= 1) {
        view.GoToDestination(page, -1);
    }
}

void MoveAnalysisData(C_Minimal_4_Conversion_PageTreeNode_or_Page& from,
                      C_Minimal_4_Conversion_PageTreeNode_or_Page& to) {
    to.columnTemplates = std::move(from.columnTemplates);
    // A moved-from container may hold an unspecified value, so clear makes the source definitely
    // empty. The line count is reset along with its lines, while height and rotation are copied
    // and stay valid on both records.
    from.columnTemplates.clear();
    to.rowLines = std::move(from.rowLines);
    from.rowLines.clear();
    to.rowLineCount = std::exchange(from.rowLineCount, 0);
    to.layoutPageHeight = from.layoutPageHeight;
    to.rotation = from.rotation;
}

} // namespace Vantrel::QST
