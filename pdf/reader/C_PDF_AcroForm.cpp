/*
 * Resolves the AcroForm value, builds the field trees from its Fields entry, and answers searches
 * and walks over them. The constructor does the reading through C_PDF_AnnotationList; afterwards
 * FindField and ForEachField just walk the finished trees. Both go depth-first with a parent ahead
 * of its kids, and both treat an absent field list as a form with no fields.
 */
#include "pdf/reader/C_PDF_AcroForm.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"

namespace Vantrel::QST {
namespace {

// The field trees are at most S_PDF_Limits::maxNesting deep (see S_PDF_FormField), so these
// walks may recurse.
const S_PDF_FormField*
Search(const S_PDF_FormField& field, std::int32_t number, std::int32_t generation) {
    // The field itself is tested before its kids, so the first match in depth-first order wins.
    // Number and generation must both agree.
    if (field.annotation.Is(number, generation)) {
        return &field;
    }
    for (const auto& kid : field.kidFields) {
        if (const S_PDF_FormField* found = Search(*kid, number, generation)) {
            return found;
        }
    }
    return nullptr;
}

void Visit(const S_PDF_FormField& field,
           int depth,
           const std::function<void(const S_PDF_FormField&, int)>& visit) {
    visit(field, depth);
    for (const auto& kid : field.kidFields) {
        Visit(*kid, depth + 1, visit);
    }
}

} // namespace

C_PDF_AcroForm::C_PDF_AcroForm(const S_PDF_Object* acroFormValue,
                               C_PDF_ObjectResolver& resolver,
                               const S_PDF_Limits& limits)
    : dictionary(S_PDF_ResolvedValue::Of(acroFormValue, resolver)) {
    if (!dictionary.Is(PdfType::Dictionary)) {
        // A value of another type is dropped here, so that Dictionary and Value do not expose it.
        dictionary = {};
        return;
    }
    if (const S_PDF_Object* fields = dictionary.Lookup("Fields")) {
        // The final true selects all-fields mode: elements need no Widget subtype, and the
        // per-page annotation cap does not apply.
        fieldList = std::make_unique<C_PDF_AnnotationList>(fields, resolver, limits, true);
    }
}

C_PDF_AcroForm::~C_PDF_AcroForm() = default;

const S_PDF_FormField* C_PDF_AcroForm::FindField(std::int32_t number,
                                                 std::int32_t generation,
                                                 const S_PDF_FormField* start) const {
    // A start field confines the search to its own subtree; a miss there does not fall back to the
    // rest of the form.
    if (start != nullptr) {
        return Search(*start, number, generation);
    }
    if (!fieldList) {
        return nullptr;
    }
    for (const auto& field : fieldList->Fields()) {
        if (const S_PDF_FormField* found = Search(*field, number, generation)) {
            return found;
        }
    }
    return nullptr;
}

void C_PDF_AcroForm::ForEachField(
    const std::function<void(const S_PDF_FormField&, int)>& visit) const {
    if (!fieldList) {
        return;
    }
    for (const auto& field : fieldList->Fields()) {
        Visit(*field, 0, visit);
    }
}

} // namespace Vantrel::QST
