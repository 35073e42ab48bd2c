/*
 * Moves a page's recorded paths into plain value records, scaling the coordinates; a second call
 * on the same page finds an empty list.
 */
#include "writers/sheet/HtmlPagePaths.h"

#include "common/CheckedMath.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_PathRecord.h"

namespace Vantrel::QST {

std::vector<S_HtmlPathRecord>
TakeHtmlPathRecords(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    constexpr double kTwipsPerUnit = 20.0;
    // The product is formed in double, so a large coordinate cannot overflow int32 before it is
    // narrowed. 200 units become 4000 twips.
    const auto twips = [](std::int32_t v) {
        return Common::ClampNarrow<std::int32_t>(static_cast<double>(v) * kTwipsPerUnit);
    };
    std::vector<S_HtmlPathRecord> records;
    records.reserve(page.paths.size());
    for (const auto& record : page.paths) {
        if (const auto* path = dynamic_cast<const S_PathRecord*>(record.get())) {
            records.push_back({path->kind, twips(path->x1), twips(path->y1), twips(path->x2),
                               twips(path->y2), path->lineWidth, path->countOrColour});
        }
    }
    // Records of other types were skipped above and are dropped here too.
    page.paths.clear();
    return records;
}

} // namespace Vantrel::QST
