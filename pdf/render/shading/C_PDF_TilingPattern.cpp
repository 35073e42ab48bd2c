/*
 * Collects the parts of a tiling pattern and parses its content into the operator list of one
 * cell. The setters come first: ParseCell uses the stored bytes, the resources and the object
 * number, and Usable judges the box and steps.
 */
#include "pdf/render/shading/C_PDF_TilingPattern.h"

#include "pdf/reader/S_PDF_Object.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Global_Resources.h"

#include <cmath>

namespace Vantrel::QST {

void C_PDF_TilingPattern::SetBBox(const S_PDF_Object* box) {
    if (box == nullptr || !box->Is(PdfType::Array)) {
        return;
    }
    // Elements after the fourth are ignored and missing ones keep their value: [0 0 10] leaves
    // bbox[3] at 0, equal to bbox[1], so Usable returns false.
    std::size_t count = 0;
    for (const S_PDF_Object* element = box->firstChild.get();
         element != nullptr && count < bbox.size(); element = element->next.get()) {
        bbox[count++] = element->GetNumber();
    }
}

void C_PDF_TilingPattern::SetContent(std::span<const std::uint8_t> bytes) {
    // Copied, so the caller's bytes need not outlive the call.
    content.assign(bytes.begin(), bytes.end());
}

void C_PDF_TilingPattern::SetResources(const S_PDF_Object* value,
                                       C_PDF_ObjectResolver& resolver,
                                       IPDF_ResourceCaches& caches,
                                       std::string_view place) {
    if (value != nullptr) {
        resources = std::make_unique<C_PDF_Resources>(value, resolver, &caches, place);
    }
}

void C_PDF_TilingPattern::ParseCell(C_PDF_Global_Resources& caches) {
    const std::string place = ObjectPlace('T', objectNumber, generation);
    C_PDF_ContentParser parser(caches.Document().Limits(), &caches.Resolver(), &caches,
                               resources.get(), place);
    cell = parser.Parse(content);
}

bool C_PDF_TilingPattern::Usable() const {
    const bool finite = std::isfinite(xStep) && std::isfinite(yStep) && std::isfinite(bbox[0]) &&
                        std::isfinite(bbox[1]) && std::isfinite(bbox[2]) && std::isfinite(bbox[3]);
    // Negative steps and swapped corners pass; only a zero step or a box without width or height
    // is refused.
    return finite && xStep != 0 && yStep != 0 && bbox[0] != bbox[2] && bbox[1] != bbox[3];
}

} // namespace Vantrel::QST
