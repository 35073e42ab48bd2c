#pragma once

#include "convert/model/PageAnnotations.h"
#include "pdf/reader/S_PDF_Destination.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::QST {

class C_PDF_AnnotationList;
class C_PDF_ObjectResolver;
class C_PDF_PageTreeNode_or_Page;
struct S_PDF_Limits;

// The annotations of one page as the glyph sink and the viewer ask for them: the page's Annots
// array is read into a C_PDF_AnnotationList on the first question and kept, so that drawing or
// counting a page that never looks at its links does not read them. Borrows the page (which
// owns this object), the resolver and the limits; copies the destination lookup. One thread;
// throws only bad_alloc.
class C_PDF_PageAnnotations final : public PageAnnotations {
  public:
    C_PDF_PageAnnotations(const C_PDF_PageTreeNode_or_Page& page,
                          C_PDF_ObjectResolver& resolver,
                          const S_PDF_Limits& limits,
                          const S_PDF_DestinationLookup& lookup);
    ~C_PDF_PageAnnotations() override;

    [[nodiscard]] std::int32_t LinkCount() const override;
    [[nodiscard]] std::u16string GetLinkURI(std::int32_t index) const override;
    void GetLinkRect(std::int32_t index, float& x1, float& y1, float& x2, float& y2) const override;

    // The page's list, read now if it was not read before.
    [[nodiscard]] const C_PDF_AnnotationList& List() const;
    // Whether the list has been read.
    [[nodiscard]] bool Read() const { return list != nullptr; }

  private:
    const C_PDF_PageTreeNode_or_Page& page;
    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    S_PDF_DestinationLookup lookup;
    // Read on first use from const questions: the interface the glyph sink reads is const.
    mutable std::unique_ptr<C_PDF_AnnotationList> list;
};

} // namespace Vantrel::QST
