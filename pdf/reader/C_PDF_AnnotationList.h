#pragma once

#include "convert/model/PageAnnotations.h"
#include "pdf/reader/S_PDF_Destination.h"
#include "pdf/reader/S_PDF_FormField.h"
#include "pdf/reader/S_PDF_LinkAnnotation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// The annotations of one page's Annots array, or the fields of an AcroForm's Fields array
// (all-fields on). Link annotations are kept in page order; those with a web address are
// numbered 0 ... LinkCount() - 1 for the glyph sink's hyperlink matching. Widgets (every element
// with all-fields on) become form-field trees. An element that cannot be resolved, or is no
// dictionary, is skipped. Of a page's array only the first limits.maxAnnotationsPerPage elements
// are read (a warning notes the rest). Nothing of the array is kept but the compact link records
// and the fields. Immutable after construction; one thread; throws only bad_alloc.
class C_PDF_AnnotationList final : public PageAnnotations {
  public:
    // A null or non-array `arrayValue` gives an empty list.
    C_PDF_AnnotationList(const S_PDF_Object* arrayValue,
                         C_PDF_ObjectResolver& resolver,
                         const S_PDF_Limits& limits,
                         bool allFields,
                         const S_PDF_DestinationLookup& lookup = {});
    ~C_PDF_AnnotationList() override;

    // Number of links with a web address.
    [[nodiscard]] std::int32_t LinkCount() const override {
        return static_cast<std::int32_t>(uriLinks.size());
    }
    // The web address of link `index`; empty when there is no such link.
    [[nodiscard]] std::u16string GetLinkURI(std::int32_t index) const override;
    // The rectangle of link `index` in default user space (points); all 0 when there is none.
    void GetLinkRect(std::int32_t index, float& x1, float& y1, float& x2, float& y2) const override;

    // Every Link annotation in page order, with or without a web address.
    [[nodiscard]] const std::vector<S_PDF_LinkAnnotation>& Links() const { return links; }

    // The top-level fields (widgets of a page, or the form's Fields) in array order.
    [[nodiscard]] const std::vector<std::unique_ptr<S_PDF_FormField>>& Fields() const {
        return fields;
    }
    // A terminal single- or multi-line text field was seen (the document's text-form flag).
    [[nodiscard]] bool HasTextFormField() const { return hasTextFormField; }
    // Radio-button and check-box groups opened so far (the last group index given out).
    [[nodiscard]] std::int32_t GroupCount() const { return groupCount; }

  private:
    [[nodiscard]] const S_PDF_LinkAnnotation* UriLink(std::int32_t index) const;

    std::vector<S_PDF_LinkAnnotation> links;
    std::vector<std::size_t> uriLinks; // link index -> position in links
    std::vector<std::unique_ptr<S_PDF_FormField>> fields;
    bool hasTextFormField = false;
    std::int32_t groupCount = 0;
};

} // namespace Vantrel::QST
