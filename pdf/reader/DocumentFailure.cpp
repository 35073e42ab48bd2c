/*
 * Turns a standard exception into the document's own exception, joining what was being done and
 * the reason into one text.
 */
#include "pdf/reader/DocumentFailure.h"

#include <new>
#include <string>

namespace Vantrel::QST {

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it also
// matches types derived from bad_alloc.
C_PDF_Exception DocumentFailure(const std::exception& cause, std::string_view during) {
    // bad_alloc's own text ("std::bad_alloc") tells a user nothing.
    const std::string reason = dynamic_cast<const std::bad_alloc*>(&cause) != nullptr
                                   ? std::string("not enough memory")
                                   : std::string(cause.what());
    return C_PDF_Exception(C_PDF_Exception::kDamagedDocument, std::string(during) + ": " + reason);
}

} // namespace Vantrel::QST
