#include "convert/model/TurnedTextItems.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantrel::QST {

namespace {

// The value of pi the glyph sink turns baselines with.
constexpr double kPi = 3.14159265;
// How far below the baseline a run's box reaches, as a share of its height.
constexpr double kDescentShare = 0.25;

std::size_t UsedLength(const S_FixedPosSize_TextItem& item) {
    return std::min({static_cast<std::size_t>(std::max(item.length, 0)), item.xPositions.size(),
                     item.text.size()});
}

} // namespace

bool IsTurnedTextItem(const S_FixedPosSize_TextItem& item) {
    return item.closed != 0 && item.angle > 0 && item.isGraphic == 0 && UsedLength(item) > 0;
}

double RunHeight(const S_FixedPosSize_TextItem& item) {
    const double height = static_cast<double>(item.baseline) - static_cast<double>(item.top);
    if (item.angle == 0 && height > 0) {
        return height;
    }
    // A turned run's top and baseline do not measure it across its text.
    return item.lastGlyphHeight > 0 ? static_cast<double>(item.lastGlyphHeight)
                                    : std::max(item.meanFontSize, 0.0);
}

double DistanceAlong(const S_FixedPosSize_TextItem& item, std::size_t index) {
    return static_cast<double>(item.xPositions[index]) - static_cast<double>(item.left);
}

double RunLength(const S_FixedPosSize_TextItem& item) {
    const std::size_t used = UsedLength(item);
    if (used == 0) {
        return 0;
    }
    const double lastStart = DistanceAlong(item, used - 1);
    if (item.angle == 0) {
        return std::max(lastStart,
                        static_cast<double>(item.inkEnd) - static_cast<double>(item.left));
    }
    return lastStart + std::abs(static_cast<double>(item.meanGlyphWidth));
}

S_PageRect TurnedRunBounds(const S_FixedPosSize_TextItem& item, double from, double to) {
    const double g = static_cast<double>(item.angle) * kPi / 180.0;
    const double c = std::cos(g);
    const double s = std::sin(g);
    const double height = RunHeight(item);
    const auto at = [&](double along, double up) {
        return S_PagePoint{static_cast<double>(item.left) + along * c - up * s,
                           static_cast<double>(item.baseline) - along * s - up * c};
    };
    const std::array<S_PagePoint, 4> corners{at(from, height), at(to, height),
                                             at(from, -kDescentShare * height),
                                             at(to, -kDescentShare * height)};
    S_PageRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const S_PagePoint& p : corners) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

void ShowTurnedItems(S_FixedPosSize_PageContent& content) {
    std::size_t budget = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty == 0 || !IsTurnedTextItem(*item)) {
            continue;
        }
        const double length = RunLength(*item);
        const S_PageRect box = TurnedRunBounds(*item, 0, length);
        // The characters keep their order and their spacing along the run, laid across the
        // box's width, so cuts between characters fall where they did.
        const std::size_t used = UsedLength(*item);
        const double width = box.right - box.left;
        for (std::size_t i = 0; i < used; ++i) {
            const double share = length > 0 ? DistanceAlong(*item, i) / length : 0.0;
            item->xPositions[i] =
                static_cast<float>(box.left + std::clamp(share, 0.0, 1.0) * width);
        }
        item->left = static_cast<float>(box.left);
        item->right = item->inkEnd = item->advanceEnd = static_cast<float>(box.right);
        // The baseline leaves the descent below it, as an upright run's does.
        const double height = box.bottom - box.top;
        item->top = static_cast<float>(box.top);
        item->baseline = static_cast<float>(box.bottom - height * 0.2);
        item->empty = 0;
    }
}

} // namespace Vantrel::QST
