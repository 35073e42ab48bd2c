/*
 * Answers page questions through the source's own Document() and supplies fallbacks for the
 * picture drawings. Leaving out text falls back to a full RenderPage, exceptions included, while
 * leaving out pictures as well yields null, which callers must check.
 */
#include "convert/model/IConversionSource.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/DeviceContext.h"

namespace Vantrel::QST {

std::int32_t IConversionSource::PageCount() {
    return Document().pageCount;
}

bool IConversionSource::HasPage(std::int32_t pageNumber) {
    return Document().GetPage(pageNumber, 0) != nullptr;
}

std::unique_ptr<DeviceContext> IConversionSource::RenderPageWithoutText(std::int32_t pageNumber,
                                                                        double dpi) {
    return RenderPage(pageNumber, dpi);
}

std::unique_ptr<DeviceContext>
IConversionSource::RenderPageWithoutTextOrPictures(std::int32_t /*pageNumber*/, double /*dpi*/) {
    return nullptr;
}

} // namespace Vantrel::QST
