/*
 * Looks up a processed page through FindOrAppendPage, handing it the maker of an empty record
 * bound to this document.
 */
#include "sources/image/C_BitmapOCR_Creator.h"

#include "sources/image/S_BitmapOCR_PageEx.h"

namespace Vantrel::QST {

S_Minimal_4_Conversion_Page* C_BitmapOCR_Creator::GetPage(std::int32_t pageNumber) {
    return FindOrAppendPage(pageNumber,
                            [this] { return std::make_unique<S_BitmapOCR_PageEx>(document); });
}

} // namespace Vantrel::QST
