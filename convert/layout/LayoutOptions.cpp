/*
 * Picks the source by a null test and returns a reference, so one taken from a document must not
 * outlive it.
 */
#include "convert/layout/LayoutOptions.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

const ConversionOptions& LayoutOptionsOf(const S_FixedPosSize_PageContent& pageContent) {
    if (pageContent.document != nullptr) {
        return pageContent.document->options;
    }
    return g_conversionOptions;
}

} // namespace Vantrel::QST
