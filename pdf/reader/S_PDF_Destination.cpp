/*
 * Reads a destination, given directly or by name, into a record of plain values. Read first
 * replaces a string or name with what the lookup sources hold for it, then unwraps a dictionary's
 * D entry to reach the array. TakePage stores the array's first element, and TakePositions uses
 * the kind name after it to choose a row of kLayouts, which says where the following numbers go.
 * KindName searches the same table in the other direction.
 */
#include "pdf/reader/S_PDF_Destination.h"

#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"

namespace Vantrel::QST {
namespace {

using Position = std::optional<float> S_PDF_Destination::*;

struct KindLayout {
    std::string_view name;
    DestinationKind kind;
    // Unused slots are null member pointers and mark the end of the row, so a row fills its slots
    // from the front.
    Position slots[4];
};

// Position values after page and kind, in array order; other kinds (Fit, FitV, FitB, FitBV)
// take none that is kept.
constexpr KindLayout kLayouts[] = {
    {"XYZ",
     DestinationKind::XYZ,
     {&S_PDF_Destination::left, &S_PDF_Destination::top, &S_PDF_Destination::zoom}},
    {"Fit", DestinationKind::Fit, {}},
    {"FitH", DestinationKind::FitH, {&S_PDF_Destination::top}},
    {"FitV", DestinationKind::FitV, {}},
    {"FitR",
     DestinationKind::FitR,
     {&S_PDF_Destination::left, &S_PDF_Destination::bottom, &S_PDF_Destination::right,
      &S_PDF_Destination::top}},
    {"FitB", DestinationKind::FitB, {}},
    {"FitBH", DestinationKind::FitBH, {&S_PDF_Destination::top}},
    {"FitBV", DestinationKind::FitBV, {}},
};

const S_PDF_Object* FindInTree(const S_PDF_DestinationLookup& lookup, const S_PDF_Object& name) {
    return lookup.names ? lookup.names->FindDestination(name.Payload()) : nullptr;
}

const S_PDF_Object* FindInDictionary(const S_PDF_DestinationLookup& lookup,
                                     const S_PDF_Object& name) {
    const bool isDictionary = lookup.dests && (lookup.dests->Is(PdfType::Dictionary));
    return isDictionary ? lookup.dests->Lookup(name.Text()) : nullptr;
}

// The type of the name decides which source is asked first. With /Chapter1 the Dests dictionary is
// tried, and if it lacks the key the name tree is searched.
const S_PDF_Object* FindNamed(const S_PDF_DestinationLookup& lookup, const S_PDF_Object& name) {
    const S_PDF_Object* found =
        name.Is(PdfType::String) ? FindInTree(lookup, name) : FindInDictionary(lookup, name);
    if (found != nullptr) {
        return found;
    }
    return name.Is(PdfType::String) ? FindInDictionary(lookup, name) : FindInTree(lookup, name);
}

std::optional<float> PositionValue(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    const auto resolved = S_PDF_ResolvedValue::Of(value, resolver);
    if (!resolved.Is(PdfType::Number)) {
        return std::nullopt;
    }
    return static_cast<float>(resolved.value->GetNumber());
}

void TakePositions(S_PDF_Destination& destination,
                   const S_PDF_Object& kind,
                   C_PDF_ObjectResolver& resolver) {
    // This stays when no row of the table matches, so an unknown kind is told apart from an absent
    // one (None).
    destination.kind = DestinationKind::Other;
    for (const auto& layout : kLayouts) {
        if (!kind.IsName(layout.name)) {
            continue;
        }
        destination.kind = layout.kind;
        const S_PDF_Object* values = kind.next.get();
        for (const Position slot : layout.slots) {
            // Ends at the last slot of the kind or at the end of a short array: /FitR 10 20 sets
            // left and bottom and leaves right and top empty.
            if (slot == nullptr || values == nullptr) {
                return;
            }
            // A null or non-number empties its slot but still uses up its place, so /XYZ null 20
            // null puts 20 in top and not in left.
            destination.*slot = PositionValue(values, resolver);
            values = values->next.get();
        }
        return;
    }
}

void TakePage(S_PDF_Destination& destination, const S_PDF_Object& page) {
    destination.pageType = page.type;
    if (page.Is(PdfType::Reference)) {
        destination.pageObject = page.objectNumber;
        destination.pageGeneration = page.generation;
    } else if (page.Is(PdfType::Number)) {
        destination.pageIndex = page.GetInteger();
    }
}

} // namespace

S_PDF_Destination S_PDF_Destination::Read(const S_PDF_Object* value,
                                          C_PDF_ObjectResolver& resolver,
                                          const S_PDF_DestinationLookup& lookup) {
    S_PDF_Destination destination;
    if (value == nullptr) {
        return destination;
    }
    // Names are looked up once: if the entry found is itself a string or name, it is not looked up
    // again, so names cannot lead round in a circle.
    if (value->Is(PdfType::String) || value->Is(PdfType::Name)) {
        value = FindNamed(lookup, *value);
        if (value == nullptr) {
            return destination;
        }
    }
    const auto resolved = S_PDF_ResolvedValue::Of(value, resolver);
    S_PDF_ResolvedValue array;
    if (resolved.IsDictionary()) {
        array = S_PDF_ResolvedValue::Of(resolved.Lookup("D"), resolver);
    } else {
        // This borrows from resolved, which must therefore stay alive until the array has been
        // read.
        array.value = resolved.value;
    }
    const S_PDF_Object* page = array.Element(0);
    // Leaving before TakePage keeps pageType at None, which is what IsEmpty tests.
    if (page == nullptr || page->Is(PdfType::Null)) {
        return destination;
    }
    TakePage(destination, *page);
    const S_PDF_Object* kind = page->next.get();
    // Without a kind name the page is still kept and kind stays None.
    if (kind != nullptr && kind->Is(PdfType::Name)) {
        TakePositions(destination, *kind, resolver);
    }
    return destination;
}

std::string_view S_PDF_Destination::KindName() const {
    for (const auto& layout : kLayouts) {
        if (layout.kind == kind) {
            return layout.name;
        }
    }
    return {};
}

} // namespace Vantrel::QST
