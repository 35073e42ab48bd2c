/*
 * Resolves the trailer's Root value once and refuses to construct unless the result is a
 * dictionary, so later lookups need no check of their own.
 */
#include "pdf/reader/C_PDF_Catalog.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"

namespace Vantrel::QST {

C_PDF_Catalog::C_PDF_Catalog(C_PDF_ObjectResolver& resolver, const S_PDF_Object* rootValue) {
    if (rootValue == nullptr) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument, "the document has no catalog");
    }
    root = resolver.Resolve(rootValue);
    // A reference that resolves to Null means the object is absent; a direct null falls through to
    // the dictionary check and counts as damage.
    if (root->Is(PdfType::Null) && rootValue->Is(PdfType::Reference)) {
        throw C_PDF_Exception(C_PDF_Exception::kObjectNotFound, "the catalog object is missing", -1,
                              rootValue->objectNumber);
    }
    if (!root->Is(PdfType::Dictionary)) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument, "the catalog is unreadable", -1,
                              rootValue->objectNumber);
    }
}

} // namespace Vantrel::QST
