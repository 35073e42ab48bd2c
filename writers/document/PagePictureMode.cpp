/*
 * Chooses between a page picture and drawing shapes in two steps: GraphicsCountsOf reduces the
 * page's records to counts, and DecidePagePictureMode applies the options and thresholds to them.
 * rotatedImage and graphicGlyphs keep their defaults in the first step, so they influence the
 * choice only if set on the counts in between.
 */
#include "writers/document/PagePictureMode.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_PathRecord.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Vantrel::QST {

S_PageGraphicsCounts GraphicsCountsOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    S_PageGraphicsCounts counts;
    counts.vectorSegments = static_cast<std::int32_t>(
        std::min<std::size_t>(page.paths.size(), std::numeric_limits<std::int32_t>::max()));
    // A drawing can leave several records with the same stamp; the set counts it once.
    std::set<std::int32_t> stamps;
    for (const std::unique_ptr<PageRecord>& record : page.paths) {
        if (const auto* path = dynamic_cast<const S_PathRecord*>(record.get())) {
            stamps.insert(path->stamp);
        }
    }
    counts.vectorDrawings = static_cast<std::int32_t>(
        std::min<std::size_t>(stamps.size(), std::numeric_limits<std::int32_t>::max()));
    counts.pictureOnly = page.hasPatterns != 0;
    return counts;
}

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
    // Reaching a limit is enough: 51 drawings give a picture, while 50 drawings and 4999 segments
    // with the other signs clear give shapes.
    const bool picture = counts.vectorDrawings >= kPictureDrawings || counts.rotatedImage ||
                         counts.vectorSegments >= kPictureSegments ||
                         (counts.graphicGlyphs > 0 && glyphsToPicture) || counts.pictureOnly;
    return {picture, !picture};
}

} // namespace Vantrel::QST
