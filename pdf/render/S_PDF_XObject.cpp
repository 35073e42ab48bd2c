/*
 * Creates and destroys XObject records where Bitmap is complete, as their owned bitmap requires.
 */
#include "pdf/render/S_PDF_XObject.h"

#include "platform/gfx/Bitmap.h"

namespace Vantrel::QST {

S_PDF_XObject::S_PDF_XObject() = default;
S_PDF_XObject::~S_PDF_XObject() = default;

void DeleteImageRecord(S_PDF_XObject* record) {
    // The unique_ptr deletes the record on return; null is allowed.
    std::unique_ptr<S_PDF_XObject> owned(record);
}

} // namespace Vantrel::QST
