/*
 * Answers link questions about one page by passing them to a list that List() builds on its first
 * call and then keeps. Each question goes through List(), so whichever comes first pays for
 * reading the annotations.
 */
#include "pdf/reader/C_PDF_PageAnnotations.h"

#include "pdf/reader/C_PDF_AnnotationList.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"

namespace Vantrel::QST {

C_PDF_PageAnnotations::C_PDF_PageAnnotations(const C_PDF_PageTreeNode_or_Page& page,
                                             C_PDF_ObjectResolver& resolver,
                                             const S_PDF_Limits& limits,
                                             const S_PDF_DestinationLookup& lookup)
    : page(page), resolver(resolver), limits(limits), lookup(lookup) {}

// Defined here because the header only declares C_PDF_AnnotationList, and deleting the list needs
// the complete type.
C_PDF_PageAnnotations::~C_PDF_PageAnnotations() = default;

const C_PDF_AnnotationList& C_PDF_PageAnnotations::List() const {
    // A page without links gets a list too, so its annotations are not read again on each
    // question.
    if (list == nullptr) {
        const S_PDF_ResolvedValue annots = page.ReadAnnots(resolver);
        list =
            std::make_unique<C_PDF_AnnotationList>(annots.value, resolver, limits, false, lookup);
    }
    return *list;
}

std::int32_t C_PDF_PageAnnotations::LinkCount() const {
    return List().LinkCount();
}

std::u16string C_PDF_PageAnnotations::GetLinkURI(std::int32_t index) const {
    return List().GetLinkURI(index);
}

void C_PDF_PageAnnotations::GetLinkRect(
    std::int32_t index, float& x1, float& y1, float& x2, float& y2) const {
    List().GetLinkRect(index, x1, y1, x2, y2);
}

} // namespace Vantrel::QST
