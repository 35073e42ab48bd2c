#pragma once

#include "pdf/reader/C_PDF_AnnotationList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// The document's interactive form: the AcroForm dictionary (Fields, NeedAppearances, SigFlags,
// CO, DR, DA, Q, XFA are looked up in it) and the field trees of its Fields array. FindField
// connects a widget seen on a page to its field. Immutable after construction; one thread;
// throws only bad_alloc.
class C_PDF_AcroForm {
  public:
    // A null or non-dictionary `acroFormValue` gives a form without fields.
    C_PDF_AcroForm(const S_PDF_Object* acroFormValue,
                   C_PDF_ObjectResolver& resolver,
                   const S_PDF_Limits& limits);
    ~C_PDF_AcroForm();
    C_PDF_AcroForm(const C_PDF_AcroForm&) = delete;
    C_PDF_AcroForm& operator=(const C_PDF_AcroForm&) = delete;

    [[nodiscard]] const S_PDF_Object* Dictionary() const { return dictionary.value; }
    [[nodiscard]] const S_PDF_Object* Value(std::string_view key) const {
        return dictionary.Lookup(key);
    }
    // Null when the form has no Fields.
    [[nodiscard]] const C_PDF_AnnotationList* FieldList() const { return fieldList.get(); }

    // The field whose annotation is object (number, generation): with a start field, that
    // field and then its kids depth-first; with null, every top-level field in order the same
    // way. Null when none matches.
    [[nodiscard]] const S_PDF_FormField*
    FindField(std::int32_t number, std::int32_t generation, const S_PDF_FormField* start) const;

    // Calls visit(field, depth) for every field of the form, depth-first in order; the depth of
    // a top-level field is 0.
    void ForEachField(const std::function<void(const S_PDF_FormField&, int)>& visit) const;

  private:
    S_PDF_ResolvedValue dictionary;
    std::unique_ptr<C_PDF_AnnotationList> fieldList;
};

} // namespace Vantrel::QST
