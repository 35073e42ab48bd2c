/*
 * Builds the tree of pages from the catalog's page tree root and hands out pages by number. The
 * constructor settles the page count, then BuildKids and BuildNode call each other down the Kids
 * arrays, passing inherited attributes along; MakePage fills in each page and appends it to
 * `pages`, whose order gives the page numbers. The nodes own the pages and `pages` only points to
 * them. Resources, annotations and contents wait until GetPage asks for them. A bad root throws,
 * while bad nodes below it are skipped with a warning.
 */
#include "pdf/reader/C_PDF_PageTree.h"

#include "convert/model/IProgressSink.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_PageAnnotations.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/PdfValueFingerprint.h"
#include "pdf/reader/S_PDF_ResourceKey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace Vantrel::QST {

namespace {

// The progress of building is shown only for documents this long; shorter ones open at once.
constexpr std::int32_t kProgressFromPages = 200;

// A box and origin when neither CropBox nor MediaBox can be read: US Letter.
constexpr std::array<std::int32_t, 4> kDefaultBox{0, 0, 612, 792};

// Object number in the upper half, generation in the lower: object 7, generation 1 gives
// 0x0000000700000001. The casts to unsigned 32 bits keep a negative generation from spilling its
// sign over the object number.
std::uint64_t VisitKey(const S_PDF_Object& value) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value.objectNumber)) << 32) |
           static_cast<std::uint32_t>(value.generation);
}

// Integer conversion of a box number or a rotation: the fraction is dropped, and values
// outside 32 bits are clamped rather than left undefined.
std::int32_t Truncate(double value) {
    // NaN and both infinities give 0; they are not clamped.
    if (!std::isfinite(value)) {
        return 0;
    }
    // Both limits are exact as doubles, so the cast below cannot overflow. 611.9 becomes 611, -0.5
    // becomes 0 and 1e12 becomes 2147483647.
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

// A Resources value longer than this (as its fingerprint) is kept by each node that writes it;
// shorter ones, the usual kind, are shared by content.
constexpr std::size_t kMaxSharedResourcesBytes = 4096;

// The copy lets a value outlive the dictionary it was found in, which BuildNode drops when it
// returns.
std::shared_ptr<const S_PDF_Object> CopyOf(const S_PDF_Object* value) {
    if (value == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<const S_PDF_Object>(value->CloneValue());
}

} // namespace

C_PDF_PageTree::C_PDF_PageTree(const S_PDF_Object* pagesValue,
                               C_PDF_ObjectResolver& resolver,
                               const S_PDF_Limits& limits,
                               IPDF_ResourceCaches* caches,
                               bool lazy,
                               IProgressSink* progress)
    : resolver(resolver), limits(limits), caches(caches), progress(progress), lazy(lazy) {
    if (pagesValue == nullptr) {
        throw C_PDF_Exception(C_PDF_Exception::kObjectNotFound, "the catalog has no page tree");
    }
    root = resolver.Resolve(pagesValue);
    if (!root->Is(PdfType::Dictionary)) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the page tree root is not a dictionary", -1,
                              pagesValue->objectNumber);
    }
    // Must come before the progress range and the build: it sets pageCount, or else countFromKids
    // and `lazy`, which the steps below depend on.
    ReadCount(*root, pagesValue->objectNumber);
    // With the root marked, a Kids entry that points back to it is skipped as a repeat.
    if (pagesValue->Is(PdfType::Reference)) {
        visited.insert(VisitKey(*pagesValue));
    }
    // A count that cannot be trusted is known only once every page is built: the tree is built
    // in full and the progress runs up to the object count, which bounds it.
    const std::int32_t progressRange = countFromKids ? ObjectCount() : pageCount;
    if (progress != nullptr) {
        progress->SetRange(0, progressRange);
        if (progressRange > kProgressFromPages) {
            progress->Show();
        }
    }
    // The root's own attributes are the starting point for its kids, which are at depth 1.
    S_Inherited inherited = Inherit(*root, S_Inherited{});
    const std::unique_ptr<S_PDF_Object> kids = resolver.Resolve(root->Lookup("Kids"));
    BuildKids(*kids, topLevel, inherited, 1);
    if (countFromKids) {
        pageCount = PagesBuilt();
    }
}

// The entry count is a size_t; the minimum keeps it from wrapping when narrowed to 32 bits.
std::int32_t C_PDF_PageTree::ObjectCount() const {
    return static_cast<std::int32_t>(std::min<std::size_t>(
        resolver.XRef().EntryCount(), std::numeric_limits<std::int32_t>::max()));
}

// Looks only for a first element in Kids, not at whether it can be read as a page.
bool C_PDF_PageTree::HasKids(const S_PDF_Object& node) {
    const std::unique_ptr<S_PDF_Object> kids = resolver.Resolve(node.Lookup("Kids"));
    return kids->Is(PdfType::Array) && kids->firstChild != nullptr;
}

// A missing Count throws, while one that is present but unusable only leads to counting the pages.
void C_PDF_PageTree::ReadCount(const S_PDF_Object& rootDictionary, std::int32_t rootObject) {
    const S_PDF_Object* countValue = rootDictionary.Lookup("Count");
    if (countValue == nullptr) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the page tree root has no usable Count", -1, rootObject);
    }
    const std::unique_ptr<S_PDF_Object> count = resolver.Resolve(countValue);
    const std::optional<std::int64_t> value =
        count->Is(PdfType::Number) ? count->GetInteger() : std::nullopt;
    // Every page is an object of its own, so a Count above the object count is forged (left as
    // it stands, callers would walk billions of missing pages), and a Count of 0 over kids would
    // hide pages that are there. Such a Count, like one that is no whole number or out of range,
    // gives way to the pages the kids hold.
    const bool usable =
        value && *value >= 0 && *value <= ObjectCount() && (*value > 0 || !HasKids(rootDictionary));
    if (usable) {
        // The value is at most ObjectCount(), which fits 32 bits, so the cast loses nothing.
        pageCount = static_cast<std::int32_t>(*value);
        return;
    }
    Warn("the page tree's Count is not a page count of this document (" +
         std::string(count->Text()) + "); the pages are counted instead");
    countFromKids = true;
    // The total will be the number of pages built, so a build that stopped early would make it too
    // small.
    lazy = false;
}

C_PDF_PageTree::~C_PDF_PageTree() = default;

// Pages often repeat the same Resources; those with equal fingerprints get one common copy.
// Without a fingerprint the caller gets a copy of its own, so callers must not count on equal
// values having equal pointers.
std::shared_ptr<const S_PDF_Object> C_PDF_PageTree::SharedResources(const S_PDF_Object& value) {
    std::optional<std::string> key =
        ValueFingerprint(value, kMaxSharedResourcesBytes, limits.maxNesting);
    if (!key) {
        return CopyOf(&value);
    }
    // try_emplace adds an empty pointer when the key is new, and the value is cloned only then.
    auto [entry, added] = sharedResources.try_emplace(std::move(*key));
    if (added) {
        entry->second = CopyOf(&value);
    }
    return entry->second;
}

// Starts from the parent's attributes and replaces those the dictionary writes itself. If the root
// gives MediaBox and Rotate and a page only Rotate, the page keeps the root's MediaBox with its
// own Rotate. Values are stored as written, so references among them are resolved only where they
// are used.
C_PDF_PageTree::S_Inherited C_PDF_PageTree::Inherit(const S_PDF_Object& dictionary,
                                                    const S_Inherited& parent) {
    S_Inherited own = parent;
    if (const S_PDF_Object* value = dictionary.Lookup("Resources")) {
        own.resources = SharedResources(*value);
    }
    if (const S_PDF_Object* value = dictionary.Lookup("MediaBox")) {
        own.mediaBox = CopyOf(value);
    }
    if (const S_PDF_Object* value = dictionary.Lookup("CropBox")) {
        own.cropBox = CopyOf(value);
    }
    if (const S_PDF_Object* value = dictionary.Lookup("Rotate")) {
        own.rotate = CopyOf(value);
    }
    return own;
}

void C_PDF_PageTree::BuildKids(const S_PDF_Object& kidsValue,
                               std::vector<std::unique_ptr<C_PDF_PageTreeNode_or_Page>>& into,
                               const S_Inherited& inherited,
                               int depth) {
    if (!kidsValue.Is(PdfType::Array)) {
        return;
    }
    for (const S_PDF_Object* kid = kidsValue.firstChild.get(); kid != nullptr && !Done();
         kid = kid->next.get()) {
        // A null node was skipped with a warning; its siblings are still read.
        if (auto node = BuildNode(*kid, inherited, depth)) {
            into.push_back(std::move(node));
        }
    }
}

std::unique_ptr<C_PDF_PageTreeNode_or_Page>
C_PDF_PageTree::BuildNode(const S_PDF_Object& kidValue, const S_Inherited& inherited, int depth) {
    // Checked before the node is marked as visited, so a node refused here can still be read if a
    // shallower Kids array names it too.
    if (depth > limits.maxNesting) {
        Warn("the page tree nests deeper than the nesting limit; the rest is skipped");
        return nullptr;
    }
    // Marking before resolving stops a cycle without reading the node again. Kids written directly
    // have no object of their own to mark and are not tested.
    if (kidValue.Is(PdfType::Reference) && !visited.insert(VisitKey(kidValue)).second) {
        Warn("page tree node " + std::to_string(kidValue.objectNumber) +
             " is reached twice; the repeat is skipped");
        return nullptr;
    }
    const std::unique_ptr<S_PDF_Object> dictionary = resolver.Resolve(&kidValue);
    if (!dictionary->Is(PdfType::Dictionary) || dictionary->entries == nullptr) {
        Warn("page tree node " + std::to_string(kidValue.objectNumber) +
             " is missing or empty and is skipped");
        return nullptr;
    }
    auto node = std::make_unique<C_PDF_PageTreeNode_or_Page>();
    node->objectNumber = kidValue.objectNumber;
    node->generation = kidValue.generation;
    node->caches = caches;
    const S_Inherited own = Inherit(*dictionary, inherited);
    node->resourcesValue = own.resources;
    const S_PDF_Object* type = dictionary->Lookup("Type");
    if (type == nullptr) {
        type = dictionary->Lookup("Types");
    }
    const S_PDF_Object* kids = dictionary->Lookup("Kids");
    // Type Page decides even if Kids is present. Otherwise a node with neither Kids nor Count has
    // nothing below it and is taken as a page, so a page that lacks its Type is not lost. A node
    // with Kids but no Type is an inner node.
    const bool isPage = (type != nullptr && type->IsName("Page")) ||
                        (kids == nullptr && dictionary->Lookup("Count") == nullptr);
    if (isPage) {
        MakePage(*node, *dictionary, own, kidValue.Is(PdfType::Reference));
        return node;
    }
    const std::unique_ptr<S_PDF_Object> kidsArray = resolver.Resolve(kids);
    // The kids inherit from `own`, which already includes this node's attributes. The depth grows
    // by one per level, which is what bounds the recursion.
    BuildKids(*kidsArray, node->kids, own, depth + 1);
    return node;
}

void C_PDF_PageTree::MakePage(C_PDF_PageTreeNode_or_Page& page,
                              const S_PDF_Object& dictionary,
                              const S_Inherited& inherited,
                              bool ownObject) {
    page.isPage = true;
    if (const S_PDF_Object* contents = dictionary.Lookup("Contents")) {
        page.contentsValue = contents->CloneValue();
    }
    // A page of many links would otherwise hold a copy of all their references from the time
    // the tree is built; its array is read from the page object again when it is needed.
    if (const S_PDF_Object* annots = dictionary.Lookup("Annots")) {
        // Reading again later needs an object to go back to, which a page written directly in Kids
        // does not have, so its array is cloned. An Annots value that is a reference is cloned as
        // well, since it is short.
        if (annots->Is(PdfType::Array) && ownObject) {
            page.annotsInPageObject = true;
        } else {
            page.annotsValue = annots->CloneValue();
        }
    }
    page.rotation = ReadRotation(inherited.rotate.get());
    // Must run before the page is appended: its warning names the page as pages.size() + 1, the
    // number it is about to get.
    SetBox(page, inherited);
    // The page lives on the heap, so this pointer stays valid when its unique_ptr is moved into
    // the parent's list.
    pages.push_back(&page);
    page.pageNumber = static_cast<std::int32_t>(pages.size());
    page.FormatSizeCaption();
    if (progress != nullptr) {
        progress->SetPosition(page.pageNumber);
    }
}

// Gives 0 to 359 degrees, and 0 for a missing or non-numeric value. It does not round to quarter
// turns.
std::int32_t C_PDF_PageTree::ReadRotation(const S_PDF_Object* rotate) {
    if (rotate == nullptr) {
        return 0;
    }
    const std::unique_ptr<S_PDF_Object> value = resolver.Resolve(rotate);
    if (!value->Is(PdfType::Number)) {
        return 0;
    }
    // The remainder keeps the sign of the dividend, so a turn is added to negative ones: -90
    // becomes 270, and 450 becomes 90.
    const std::int32_t degrees = Truncate(value->GetNumber()) % 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

void C_PDF_PageTree::SetBox(C_PDF_PageTreeNode_or_Page& page, const S_Inherited& inherited) {
    std::array<std::int32_t, 4> box = kDefaultBox;
    // CropBox wins over MediaBox wherever each was written, so a CropBox on the root beats a
    // MediaBox on the page itself.
    const S_PDF_Object* boxValue =
        inherited.cropBox != nullptr ? inherited.cropBox.get() : inherited.mediaBox.get();
    if (boxValue != nullptr) {
        const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(boxValue);
        // Filled separately so that a box that breaks off halfway is not mixed with the default:
        // all four numbers count or none do.
        std::array<std::int32_t, 4> read{};
        std::size_t count = 0;
        for (const S_PDF_Object* element = array->Is(PdfType::Array) ? array->firstChild.get()
                                                                     : nullptr;
             element != nullptr && count < read.size(); element = element->next.get()) {
            // Single numbers of the box may be references too.
            const std::unique_ptr<S_PDF_Object> number = resolver.Resolve(element);
            if (!number->Is(PdfType::Number)) {
                break;
            }
            read[count++] = Truncate(number->GetNumber());
        }
        if (count == read.size()) {
            box = read;
        } else {
            Warn("page " + std::to_string(pages.size() + 1) +
                 " has an unreadable page box; 612 x 792 is used");
        }
    }
    page.originX = box[0];
    page.originY = box[1];
    // The subtraction runs in 64 bits because two 32-bit corners can lie up to 4294967295 apart,
    // which is then capped. The absolute value gives a positive size for swapped corners: 612 to 0
    // is still 612 wide.
    page.width = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::llabs(std::int64_t{box[2]} - box[0]), std::numeric_limits<std::int32_t>::max()));
    page.height = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::llabs(std::int64_t{box[3]} - box[1]), std::numeric_limits<std::int32_t>::max()));
}

// Page numbers start at 1, and one outside the pages built gives null. The tree keeps ownership of
// the page returned.
C_PDF_PageTreeNode_or_Page*
C_PDF_PageTree::GetPage(std::int32_t pageNumber, bool loadContents, bool withResources) {
    if (pageNumber < 1 || pageNumber > PagesBuilt()) {
        return nullptr;
    }
    C_PDF_PageTreeNode_or_Page* page = pages[static_cast<std::size_t>(pageNumber - 1)];
    // Built once per page, so later calls find the same object; resourcesValue already holds
    // inherited Resources.
    if (withResources && page->Resources() == nullptr) {
        const std::string place = ObjectPlace('P', page->objectNumber, page->generation);
        page->SetOwnedResources(
            std::make_unique<C_PDF_Resources>(page->resourcesValue.get(), resolver, caches, place));
    }
    // Creating this object does not read the annotations yet. It copies `lookup`, so a lookup the
    // tree is given later does not reach a page that already has its annotation list.
    if (withResources && page->annotationList == nullptr && page->HasAnnots()) {
        page->annotationList =
            std::make_unique<C_PDF_PageAnnotations>(*page, resolver, limits, lookup);
        page->annotations = page->annotationList.get();
    }
    if (loadContents) {
        page->LoadContents(resolver, limits.maxDecodedBytesPerStream);
    }
    return page;
}

// Returns a page number starting at 1, not a zero-based index, or -1 if no built page has that
// object number. An exact generation wins; otherwise the last page with the same object number is
// used, so asking for 12 generation 1 still finds a page that is 12 generation 0.
std::int32_t C_PDF_PageTree::FindPageIndex(std::int32_t objectNumber,
                                           std::int32_t generation) const {
    std::int32_t fallback = -1;
    for (const C_PDF_PageTreeNode_or_Page* page : pages) {
        if (page->objectNumber != objectNumber) {
            continue;
        }
        if (page->generation == generation) {
            return page->pageNumber;
        }
        fallback = page->pageNumber;
    }
    return fallback;
}

void C_PDF_PageTree::ReleasePageResources() {
    for (const auto& node : topLevel) {
        node->ReleaseResources();
    }
}

void C_PDF_PageTree::Warn(const std::string& text) {
    resolver.Warnings().Add(text);
}

} // namespace Vantrel::QST
