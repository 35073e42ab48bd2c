#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_AcroForm;
class C_PDF_ObjectResolver;
class C_PDF_PageTreeNode_or_Page;
struct S_PDF_Limits;

// The normal appearance of one widget annotation and the annotation's rectangle in default user
// space, normalised so that x1 <= x2 and y1 <= y2. The appearance is the reference to its form
// stream (the state named by AS when the appearance is a dictionary of states), or, for a text
// or choice field whose appearance the form asks to be made (NeedAppearances) or that has none,
// content made from the field's value: the default appearance (DA: font, size, colour; size 0
// fits the rectangle) and the value's lines (a list box's options) from the rectangle's
// top-left corner inward, in the rectangle's own space (origin at its lower-left corner) with
// the form's default resources (DR).
struct S_PDF_WidgetAppearance {
    std::unique_ptr<S_PDF_Object> stream; // a reference; null for made content
    std::string madeContent;
    std::array<double, 4> rect{0, 0, 0, 0};
};

// The normal appearances of the page's widgets that are shown (neither Hidden nor NoView), in
// the order of the Annots array; widgets without an appearance (none given or made), with an
// empty rectangle, or whose appearance is no reference to a stream are left out. `form` (may be
// null) is the document's interactive form. At most limits.maxAnnotationsPerPage elements are
// read. Throws only bad_alloc.
[[nodiscard]] std::vector<S_PDF_WidgetAppearance>
ReadWidgetAppearances(const C_PDF_PageTreeNode_or_Page& page,
                      C_PDF_ObjectResolver& resolver,
                      const S_PDF_Limits& limits,
                      const C_PDF_AcroForm* form);

} // namespace Vantrel::QST
