/*
 * Builds the sRGB transform once and remembers failure too, so a null result is not retried.
 */
#include "pdf/render/colour/S_PDF_IccTransform.h"

namespace Vantrel::QST {

Platform::Color::IccTransform* S_PDF_IccTransform::Get() {
    if (!made) {
        transform = Platform::Color::IccTransform::ToSRGB(*profile);
        made = true;
    }
    return transform.get();
}

} // namespace Vantrel::QST
