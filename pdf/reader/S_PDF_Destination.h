#pragma once

#include "pdf/reader/S_PDF_ResolvedValue.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

class C_PDF_NameDictionary;
class C_PDF_ObjectResolver;

// Where named destinations are looked up: the Names dictionary's Dests tree and the catalog's
// Dests dictionary (the document's Dests holder). Both borrowed; either may be null.
struct S_PDF_DestinationLookup {
    const C_PDF_NameDictionary* names = nullptr;
    const S_PDF_Object* dests = nullptr; // resolved dictionary
};

// The kinds of destination, by the name the array gives after its page; Other is a name this
// reader does not know (the viewer shows the page as a whole), None no name at all.
enum class DestinationKind : std::uint8_t {
    None,
    XYZ,
    Fit,
    FitH,
    FitV,
    FitR,
    FitB,
    FitBH,
    FitBV,
    Other,
};

// A destination, read into values of its own so that it outlives the objects it was read from
// (a page with thousands of links keeps a few dozen bytes per link): the page element (a
// reference to the page object, or in a remote destination a page index from 0), the kind
// and the position values that kind uses, in points (zoom as a factor); a value that is null,
// absent or no number is empty. A destination whose page element is missing or null, or that
// cannot be found, is empty. One thread; throws only bad_alloc.
struct S_PDF_Destination {
    // Reference: pageObject and pageGeneration name the page object; Number: pageIndex holds
    // the index when the number is a whole one; any other kind names no page that can be found.
    PdfType pageType = PdfType::None;
    DestinationKind kind = DestinationKind::None;
    std::int32_t pageObject = -1;
    std::int32_t pageGeneration = -1;
    std::optional<std::int64_t> pageIndex;
    std::optional<float> left;
    std::optional<float> bottom;
    std::optional<float> right;
    std::optional<float> top;
    std::optional<float> zoom;

    // A string names an entry of the Dests name tree, a name a key of the Dests dictionary
    // (each falls back to the other source, as other readers do); anything else is the array
    // or a reference to it. Never fails: what cannot be read gives an empty record.
    [[nodiscard]] static S_PDF_Destination Read(const S_PDF_Object* value,
                                                C_PDF_ObjectResolver& resolver,
                                                const S_PDF_DestinationLookup& lookup);

    [[nodiscard]] bool IsEmpty() const { return pageType == PdfType::None; }
    // The kind's name as the array spells it; empty for None and Other.
    [[nodiscard]] std::string_view KindName() const;
};

} // namespace Vantrel::QST
