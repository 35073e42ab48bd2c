#pragma once

#include "pdf/reader/S_PDF_ResolvedValue.h"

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

// A destination: the page element (a reference to the page object, or in a remote destination
// a page number), the kind (XYZ, Fit, FitH, FitR, FitB, FitBH, ...) and the position values
// that kind uses; values it does not use are null. Everything is borrowed from the owned
// resolved array (or the dictionary holding it). A destination whose page is null, or that
// cannot be found, is empty. One thread; throws only bad_alloc.
struct S_PDF_Destination {
    S_PDF_ResolvedValue resolved; // the array, or the dictionary that holds it in D
    S_PDF_ResolvedValue array;    // the destination array itself
    const S_PDF_Object* page = nullptr;
    const S_PDF_Object* kind = nullptr;
    const S_PDF_Object* left = nullptr;
    const S_PDF_Object* bottom = nullptr;
    const S_PDF_Object* right = nullptr;
    const S_PDF_Object* top = nullptr;
    const S_PDF_Object* zoom = nullptr;

    // A string names an entry of the Dests name tree, a name a key of the Dests dictionary
    // (each falls back to the other source, as other readers do); anything else is the array
    // or a reference to it. Never fails: what cannot be read gives an empty record.
    [[nodiscard]] static S_PDF_Destination Read(const S_PDF_Object* value,
                                                C_PDF_ObjectResolver& resolver,
                                                const S_PDF_DestinationLookup& lookup);

    [[nodiscard]] bool IsEmpty() const { return page == nullptr; }
    [[nodiscard]] std::string_view KindName() const { return kind ? kind->Text() : ""; }
};

} // namespace Vantrel::QST
