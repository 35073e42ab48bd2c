#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/DetectHyperlink.h"
#include "convert/model/PageAnnotations.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

// Links looked at per glyph. The annotation array comes from the file and this test runs for
// every glyph of the page; a page that carries more links than this is no page anyone reads.
constexpr std::int32_t kMaxLinksPerPage = 4096;

// Whether (x, y), page units, lies in link `index`, whose rectangle is given in the page's
// default user space (points, y up from the page's origin).
bool LinkContains(const PageAnnotations& links,
                  const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                  std::int32_t index,
                  float x,
                  float y) {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    links.GetLinkRect(index, x1, y1, x2, y2);
    const auto height = static_cast<float>(page.height);
    const auto originX = static_cast<float>(page.originX);
    const auto originY = static_cast<float>(page.originY);
    const float left = std::min(x1, x2) - originX;
    const float right = std::max(x1, x2) - originX;
    const float top = height - std::max(y1, y2) + originY;
    const float bottom = height - std::min(y1, y2) + originY;
    return x >= left && x <= right && y >= top && y <= bottom;
}

struct FoundLink {
    std::int32_t index = -1;
    std::u16string uri;
};

// The first link around the point whose target may become a hyperlink; links to other schemes
// (scripts, local files) are passed over as if they were not there.
std::optional<FoundLink> FindLinkAt(const PageAnnotations& links,
                                    const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                                    float x,
                                    float y) {
    const std::int32_t count = std::min(links.LinkCount(), kMaxLinksPerPage);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!LinkContains(links, page, i, x, y)) {
            continue;
        }
        std::u16string uri = links.GetLinkURI(i);
        if (IsAllowedLinkTarget(uri)) {
            return FoundLink{i, std::move(uri)};
        }
    }
    return std::nullopt;
}

} // namespace

void S_FixedPosSize_PageContent::TrackLinkAnnotation(float x, float y) {
    if (current == nullptr) {
        return;
    }
    S_FixedPosSize_TextItem& item = *current;
    const std::optional<FoundLink> found = page != nullptr && page->annotations != nullptr
                                               ? FindLinkAt(*page->annotations, *page, x, y)
                                               : std::nullopt;
    if (!found) {
        item.openLink = -1;
        return;
    }
    const std::int32_t stored = std::clamp(item.linkCount, 0, S_FixedPosSize_TextItem::kMaxLinks);
    if (item.openLink == found->index && stored > 0) {
        item.links[static_cast<std::size_t>(stored - 1)].end = item.length;
        return;
    }
    // A different link begins here (or none was open): it gets a span of its own while there is
    // room, so two neighbouring links never run together under the first one's target.
    item.openLink = -1;
    if (stored >= S_FixedPosSize_TextItem::kMaxLinks) {
        return;
    }
    item.links[static_cast<std::size_t>(stored)] = {item.length, item.length, found->uri};
    item.linkCount = stored + 1;
    item.openLink = found->index;
}

} // namespace Vantrel::QST
