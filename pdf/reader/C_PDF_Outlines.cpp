/*
 * Turns a document's outline dictionary into a flat, ordered vector of items that are also linked
 * by next and first-child pointers. The constructor resolves the root, then a short-lived Walker
 * follows the links, and each item is filled and appended before its children are read. All chains
 * share one set of visited references, so a reference gives at most one item in the whole outline.
 * Trouble met on the walk goes to the resolver's warning list, and the items read until then stay.
 */
#include "pdf/reader/C_PDF_Outlines.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfTextString.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <string>
#include <unordered_set>

namespace Vantrel::QST {

class C_PDF_Outlines::Walker {
  public:
    Walker(C_PDF_Outlines& outlines,
           C_PDF_ObjectResolver& resolver,
           const S_PDF_Limits& limits,
           const S_PDF_DestinationLookup& lookup)
        : outlines(outlines), resolver(resolver), limits(limits), lookup(lookup) {}

    // Reads the chain that starts at `link` and, depth-first, each item's children. Recursion
    // is on First only and bounded by maxNesting; Next is a loop.
    void ReadChain(const S_PDF_Object* link, int depth, S_PDF_OutlineItem* parent) {
        // Null until this chain has an item: the first one is hung on the parent's firstChild,
        // each later one on the nextItem of the item before it.
        S_PDF_OutlineItem* previous = nullptr;
        while (link != nullptr && Enter(*link)) {
            auto dictionary = resolver.Resolve(link);
            if (!dictionary->Is(PdfType::Dictionary)) {
                Warn("outline item " + std::to_string(link->objectNumber) +
                     " is not a dictionary; its chain ends there");
                return;
            }
            S_PDF_OutlineItem* item = Add(std::move(dictionary), depth);
            (previous != nullptr ? previous->nextItem : parent->firstChild) = item;
            previous = item;
            // Children come before Next, which gives `items` its document order and decides who
            // keeps a reference used in two places: the one reached first.
            ReadChildren(*item, depth);
            // The new link points into the dictionary that the item owns, so it outlives this turn
            // of the loop.
            link = item->Value("Next");
        }
    }

    // `root` only serves as a parent for depth 0 and is dropped on return; FirstItem() relies on
    // items.front() instead.
    void ReadTopLevel(const S_PDF_Object* first) {
        S_PDF_OutlineItem root;
        ReadChain(first, 0, &root);
    }

    void MarkVisited(const S_PDF_Object& reference) { visited.insert(ReferenceKey(reference)); }

  private:
    void ReadChildren(S_PDF_OutlineItem& item, int depth) {
        const S_PDF_Object* first = item.Value("First");
        if (first == nullptr) {
            return;
        }
        // With maxNesting 3, an item at depth 3 is kept but its First, which would be depth 4, is
        // not followed. The item's own siblings are still read.
        if (depth + 1 > limits.maxNesting) {
            Warn("outline deeper than " + std::to_string(limits.maxNesting) +
                 " levels; the deeper items are left out");
            return;
        }
        ReadChain(first, depth + 1, &item);
    }

    S_PDF_OutlineItem* Add(std::unique_ptr<S_PDF_Object> dictionary, int depth) {
        auto item = std::make_unique<S_PDF_OutlineItem>();
        // The dictionary moves in first because the Value() calls below look things up in it.
        item->dictionary = std::move(dictionary);
        item->depth = depth;
        const auto title = S_PDF_ResolvedValue::Of(item->Value("Title"), resolver);
        if (title.Is(PdfType::String)) {
            item->title = DecodePdfTextString(title.value->Payload());
        }
        item->destination = S_PDF_Destination::Read(item->Value("Dest"), resolver, lookup);
        if (const S_PDF_Object* action = item->Value("A")) {
            item->action = S_PDF_Action::Read(action, resolver, lookup);
        }
        // The vector holds pointers, so its growth moves no item: the links, and the parents held
        // by outer ReadChain calls, stay valid.
        outlines.items.push_back(std::move(item));
        return outlines.items.back().get();
    }

    // Direct dictionaries cannot form a cycle; references are remembered.
    bool Enter(const S_PDF_Object& link) {
        if (!link.Is(PdfType::Reference)) {
            return true;
        }
        // One insert both tests and marks, before the object is resolved.
        if (visited.insert(ReferenceKey(link)).second) {
            return true;
        }
        Warn("outline item " + std::to_string(link.objectNumber) +
             " is reached twice; the outline is cut there");
        return false;
    }

    void Warn(std::string text) { resolver.Warnings().Add(std::move(text)); }

    C_PDF_Outlines& outlines;
    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    const S_PDF_DestinationLookup& lookup;
    std::unordered_set<std::uint64_t> visited;
};

C_PDF_Outlines::C_PDF_Outlines(const S_PDF_Object* outlinesValue,
                               C_PDF_ObjectResolver& resolver,
                               const S_PDF_Limits& limits,
                               const S_PDF_DestinationLookup& lookup) {
    if (outlinesValue == nullptr) {
        return;
    }
    auto resolved = resolver.Resolve(outlinesValue);
    if (!resolved->Is(PdfType::Dictionary)) {
        return;
    }
    outlines = std::move(resolved);
    Walker walker(*this, resolver, limits, lookup);
    if (outlinesValue->Is(PdfType::Reference)) {
        // The root itself counts as visited, so an item whose Next points back at it stops.
        walker.MarkVisited(*outlinesValue);
    }
    walker.ReadTopLevel(outlines->Lookup("First"));
    // Kept apart from `items`, so Items() stays empty while FirstItem() still has something to
    // return.
    if (items.empty()) {
        emptyItem = std::make_unique<S_PDF_OutlineItem>();
    }
}

C_PDF_Outlines::~C_PDF_Outlines() = default;

const S_PDF_OutlineItem* C_PDF_Outlines::FirstItem() const {
    return items.empty() ? emptyItem.get() : items.front().get();
}

} // namespace Vantrel::QST
