/*
 * Supplies the XPS way to build a processed page: a lambda given to FindOrAppendPage fetches the
 * document's page object and wraps it, letting any C_XPS_Exception from GetPage through.
 */
#include "sources/xps/C_XPS_Creator.h"

#include "sources/xps/C_XPS_Document.h"

#include <memory>

namespace Vantrel::QST {

C_XPS_Creator::C_XPS_Creator(C_XPS_Document& document)
    : C_FixedPosSize_Creator(&document), xpsDocument(document) {}

S_Minimal_4_Conversion_Page* C_XPS_Creator::GetPage(std::int32_t pageNumber) {
    return FindOrAppendPage(pageNumber, [&] {
        return std::make_unique<S_Minimal_4_Conversion_Page>(xpsDocument.GetPage(pageNumber, 0),
                                                             &xpsDocument);
    });
}

} // namespace Vantrel::QST
