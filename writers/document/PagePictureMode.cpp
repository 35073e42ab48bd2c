#include "writers/document/PagePictureMode.h"

#include "convert/model/ConversionOptions.h"

namespace Vantrel::QST {

S_PagePictureDecision DecidePagePictureMode(const ConversionOptions& options,
                                            const S_PageGraphicsCounts& counts,
                                            bool ocrPage,
                                            bool glyphsToPicture) {
    if (ocrPage) {
        return {true, false};
    }
    if (!options.bSmartVectGr) {
        return {options.bImagesToBkgrnd, options.bLinesToRTF};
    }
    const bool picture = counts.vectorDrawings >= kPictureDrawings || counts.rotatedImage ||
                         counts.vectorSegments >= kPictureSegments ||
                         (counts.graphicGlyphs > 0 && glyphsToPicture) || counts.pictureOnly;
    return {picture, !picture};
}

} // namespace Vantrel::QST
