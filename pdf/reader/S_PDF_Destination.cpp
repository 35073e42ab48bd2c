#include "pdf/reader/S_PDF_Destination.h"

#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"

namespace Vantrel::QST {
namespace {

struct KindLayout {
    std::string_view kind;
    const S_PDF_Object* S_PDF_Destination::*slots[4];
};

// Position values after page and kind, in array order; other kinds (FitV, FitBV) take none.
constexpr KindLayout kLayouts[] = {
    {"XYZ", {&S_PDF_Destination::left, &S_PDF_Destination::top, &S_PDF_Destination::zoom}},
    {"FitH", {&S_PDF_Destination::top}},
    {"FitBH", {&S_PDF_Destination::top}},
    {"FitR",
     {&S_PDF_Destination::left, &S_PDF_Destination::bottom, &S_PDF_Destination::right,
      &S_PDF_Destination::top}},
};

const S_PDF_Object* FindInTree(const S_PDF_DestinationLookup& lookup, const S_PDF_Object& name) {
    return lookup.names ? lookup.names->FindDestination(name.Payload()) : nullptr;
}

const S_PDF_Object* FindInDictionary(const S_PDF_DestinationLookup& lookup,
                                     const S_PDF_Object& name) {
    const bool isDictionary = lookup.dests && (lookup.dests->Is(PdfType::Dictionary));
    return isDictionary ? lookup.dests->Lookup(name.Text()) : nullptr;
}

const S_PDF_Object* FindNamed(const S_PDF_DestinationLookup& lookup, const S_PDF_Object& name) {
    const S_PDF_Object* found =
        name.Is(PdfType::String) ? FindInTree(lookup, name) : FindInDictionary(lookup, name);
    if (found != nullptr) {
        return found;
    }
    return name.Is(PdfType::String) ? FindInDictionary(lookup, name) : FindInTree(lookup, name);
}

void TakePositions(S_PDF_Destination& destination) {
    const S_PDF_Object* values = destination.kind ? destination.kind->next.get() : nullptr;
    for (const auto& layout : kLayouts) {
        if (!destination.kind->IsName(layout.kind)) {
            continue;
        }
        for (const auto slot : layout.slots) {
            if (slot == nullptr || values == nullptr) {
                return;
            }
            destination.*slot = values;
            values = values->next.get();
        }
        return;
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
    if (value->Is(PdfType::String) || value->Is(PdfType::Name)) {
        value = FindNamed(lookup, *value);
        if (value == nullptr) {
            return destination;
        }
    }
    destination.resolved = S_PDF_ResolvedValue::Of(value, resolver);
    if (destination.resolved.IsDictionary()) {
        destination.array = S_PDF_ResolvedValue::Of(destination.resolved.Lookup("D"), resolver);
    } else {
        destination.array.value = destination.resolved.value;
    }
    const S_PDF_Object* page = destination.array.Element(0);
    if (page == nullptr || page->Is(PdfType::Null)) {
        return {};
    }
    destination.page = page;
    destination.kind = page->next.get();
    if (destination.kind != nullptr && destination.kind->Is(PdfType::Name)) {
        TakePositions(destination);
    }
    return destination;
}

} // namespace Vantrel::QST
