/*
 * Reads a pattern's matrix into a local array first, so the member ends up either complete or
 * identity, without a mix.
 */
#include "pdf/render/shading/C_PDF_Pattern.h"

#include "pdf/reader/S_PDF_Object.h"

namespace Vantrel::QST {

void C_PDF_Pattern::SetMatrix(const S_PDF_Object* matrixArray) {
    matrix = {1, 0, 0, 1, 0, 0};
    if (matrixArray == nullptr || !matrixArray->Is(PdfType::Array)) {
        return;
    }
    std::array<float, 6> read{};
    std::size_t count = 0;
    for (const S_PDF_Object* element = matrixArray->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        // The count is tested before the write, so a seventh element returns here instead of being
        // stored past the end.
        if (count == read.size() || !element->Is(PdfType::Number)) {
            return;
        }
        read[count++] = static_cast<float>(element->GetNumber());
    }
    if (count == read.size()) {
        matrix = read;
    }
}

} // namespace Vantrel::QST
