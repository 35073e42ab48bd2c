#pragma once

#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/S_PDF_Destination.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// One outline (bookmark) item: its dictionary (Parent, Prev, Next, First, Last, Count, Dest, A,
// SE, C, F are looked up in it), its title as UTF-16, its destination (from Dest) and action
// (from A), its depth (0 for top-level items) and its links to the next item at the same level
// and to its first child. Links are borrowed from the C_PDF_Outlines that owns every item.
struct S_PDF_OutlineItem {
    std::unique_ptr<S_PDF_Object>
        dictionary; // null for the empty item of an Outlines without First
    std::u16string title;
    S_PDF_Destination destination;
    std::optional<S_PDF_Action> action;
    int depth = 0;
    const S_PDF_OutlineItem* nextItem = nullptr;
    const S_PDF_OutlineItem* firstChild = nullptr;

    [[nodiscard]] const S_PDF_Object* Value(std::string_view key) const {
        return dictionary ? dictionary->Lookup(key) : nullptr;
    }
};

// The document outline, read in full when the document opens. Items are held in document order
// (each item before its children, children before the next sibling), so a viewer can list them
// without recursion. The walk follows Next iteratively and descends into First up to
// S_PDF_Limits::maxNesting levels, so a long outline cannot exhaust the stack; an item reached
// a second time (a cycle through First or Next) ends that chain, and items that cannot be read
// end theirs; each is noted on the resolver's warning list and the items read so far stay.
// Titles arrive decrypted from the resolver and are decoded as PDF text strings. Immutable
// after construction; one thread; throws only bad_alloc.
class C_PDF_Outlines {
  public:
    // A null or non-dictionary `outlinesValue` gives no outline at all.
    C_PDF_Outlines(const S_PDF_Object* outlinesValue,
                   C_PDF_ObjectResolver& resolver,
                   const S_PDF_Limits& limits,
                   const S_PDF_DestinationLookup& lookup);
    ~C_PDF_Outlines();
    C_PDF_Outlines(const C_PDF_Outlines&) = delete;
    C_PDF_Outlines& operator=(const C_PDF_Outlines&) = delete;

    // The first top-level item. Once the catalog has Outlines it always exists: an Outlines
    // without readable items gives one empty item (no title, destination or action). Null
    // when the document has no outline.
    [[nodiscard]] const S_PDF_OutlineItem* FirstItem() const;

    // Every item read, in document order; empty when there are none.
    [[nodiscard]] const std::vector<std::unique_ptr<S_PDF_OutlineItem>>& Items() const {
        return items;
    }

    [[nodiscard]] const S_PDF_Object* Dictionary() const { return outlines.get(); }

  private:
    class Walker;

    std::unique_ptr<S_PDF_Object> outlines;
    std::vector<std::unique_ptr<S_PDF_OutlineItem>> items;
    std::unique_ptr<S_PDF_OutlineItem> emptyItem;
};

} // namespace Vantrel::QST
