/*
 * Makes the shared annotation record from an array element and its resolved value, and reads the
 * subtype from it.
 */
#include "pdf/reader/S_PDF_Annotation.h"

namespace Vantrel::QST {

S_PDF_Annotation S_PDF_Annotation::From(const S_PDF_Object& element,
                                        std::unique_ptr<S_PDF_Object> resolved) {
    S_PDF_Annotation annotation;
    // The number comes from the element, not the resolved value, and is kept even when the
    // dictionary is rejected below.
    if (element.Is(PdfType::Reference)) {
        annotation.objectNumber = element.objectNumber;
        annotation.generation = element.generation;
    }
    if (resolved != nullptr && resolved->Is(PdfType::Dictionary)) {
        annotation.dictionary = std::move(resolved);
    }
    return annotation;
}

std::string_view S_PDF_Annotation::Subtype() const {
    const S_PDF_Object* subtype = Value("Subtype");
    return subtype != nullptr && subtype->Is(PdfType::Name) ? subtype->Text() : std::string_view{};
}

} // namespace Vantrel::QST
