/*
 * Walks an Annots or Fields array once and sorts its elements into link records and form-field
 * trees. Each element passes the build state's Enter check, is resolved and is then sorted by its
 * subtype. One build state serves the whole array, so group numbers and the text-field flag carry
 * over from one field tree to the next. The link getters go through UriLink, which maps a web-link
 * number to a position among the links.
 */
#include "pdf/reader/C_PDF_AnnotationList.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <string>

namespace Vantrel::QST {
C_PDF_AnnotationList::C_PDF_AnnotationList(const S_PDF_Object* arrayValue,
                                           C_PDF_ObjectResolver& resolver,
                                           const S_PDF_Limits& limits,
                                           bool allFields,
                                           const S_PDF_DestinationLookup& lookup) {
    const auto array = S_PDF_ResolvedValue::Of(arrayValue, resolver);
    if (!array.Is(PdfType::Array)) {
        return;
    }
    S_PDF_FieldBuildState state{resolver, limits, 0, false, {}, {}};
    std::int32_t elements = 0;
    for (const S_PDF_Object* element = array.value->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        // The count is compared before it is raised: with a limit of N, elements 0 to N - 1 are
        // read, and the warning comes only if another one follows. Skipped elements count too,
        // because this check precedes the others. In all-fields mode the counter is not used.
        if (!allFields && elements++ == limits.maxAnnotationsPerPage) {
            resolver.Warnings().Add("a page has more than " +
                                    std::to_string(limits.maxAnnotationsPerPage) +
                                    " annotations; the rest are ignored");
            break;
        }
        if (!state.Enter(*element)) {
            continue;
        }
        auto annotation = S_PDF_Annotation::From(*element, resolver.Resolve(element));
        if (annotation.IsEmpty()) {
            continue;
        }
        const std::string_view subtype = annotation.Subtype();
        // Links are tested first, so an element with this subtype becomes a link even in
        // all-fields mode.
        if (subtype == "Link") {
            links.push_back(S_PDF_LinkAnnotation::Read(annotation, resolver, lookup));
            if (!links.back().uri.empty()) {
                // A position is stored instead of a pointer, because links may reallocate as it
                // grows.
                uriLinks.push_back(links.size() - 1);
            }
        } else if (allFields || subtype == "Widget") {
            // A top-level element inherits nothing: its own FT, Ff and F decide its type.
            fields.push_back(S_PDF_FormField::Build(std::move(annotation), {}, state, 0));
        }
    }
    // Taken over after the loop, once the last field tree has been built with the shared state.
    hasTextFormField = state.hasTextFormField;
    groupCount = state.groupCounter;
}

C_PDF_AnnotationList::~C_PDF_AnnotationList() = default;

const S_PDF_LinkAnnotation* C_PDF_AnnotationList::UriLink(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= uriLinks.size()) {
        return nullptr;
    }
    // If the first and third links have web addresses, uriLinks is {0, 2} and index 1 gives
    // links[2]. The pointer refers into links and is valid as long as this list lives.
    return &links[uriLinks[static_cast<std::size_t>(index)]];
}

std::u16string C_PDF_AnnotationList::GetLinkURI(std::int32_t index) const {
    const S_PDF_LinkAnnotation* link = UriLink(index);
    return link != nullptr ? link->uri : std::u16string{};
}

void C_PDF_AnnotationList::GetLinkRect(
    std::int32_t index, float& x1, float& y1, float& x2, float& y2) const {
    const S_PDF_LinkAnnotation* link = UriLink(index);
    // The four outputs are written in either case, so a caller's earlier values do not survive a
    // miss.
    x1 = link != nullptr ? link->x1 : 0.0F;
    y1 = link != nullptr ? link->y1 : 0.0F;
    x2 = link != nullptr ? link->x2 : 0.0F;
    y2 = link != nullptr ? link->y2 : 0.0F;
}

} // namespace Vantrel::QST
