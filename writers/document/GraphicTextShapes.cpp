#include "writers/document/GraphicTextShapes.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/TurnedTextItems.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/HeaderFooterBands.h"
#include "writers/document/RtfTextShapes.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kShapeNumber = 10001;
constexpr double kPi = 3.14159265;
// Items of one page; the drawing-order list is never longer.
constexpr std::int64_t kMaxItems = 4000000;

S_ShapeBox UprightBox(const S_FixedPosSize_TextItem& item, double scale) {
    const double h = item.baseline - item.top;
    const double w = item.right - item.left;
    S_ShapeBox box;
    box.left = std::min(TruncTwips(20.0 * item.left) - 140, kMaxRtfPositionTwips);
    box.top = CappedTwips(20.0 * (item.top + 0.1 * h));
    box.right = CappedTwips(20.0 * (item.left + w * scale / 100.0) + 100.0 * FontSize(item));
    box.bottom = std::max(1, CappedTwips(20.0 * (item.baseline + std::max(10.0, 0.2 * h))));
    return box;
}

// A run turned by a quarter: the page model keeps each glyph's advance as its size and the
// font's height as its width, so the run's height is the mean glyph width and its length the
// sum of its characters' sizes.
struct S_TurnedRun {
    double sizePt = 0.0;
    double lengthPt = 0.0;
};

S_TurnedRun TurnedRunOf(const S_EmitterContext& context, const S_FixedPosSize_TextItem& item) {
    S_TurnedRun run;
    run.sizePt = item.meanGlyphWidth > 0.0F ? item.meanGlyphWidth : FontSize(item);
    const std::size_t count = std::min(ItemText(item).size(), item.fontIds.size());
    for (std::size_t i = 0; i < count; ++i) {
        const S_FixedPosSize_FontTableEntry* entry = context.fonts.Find(item.fontIds[i]);
        run.lengthPt += entry != nullptr ? entry->size : 0.0;
    }
    if (!(run.lengthPt > 0.0)) {
        run.lengthPt = std::fabs(item.right - item.left);
    }
    return run;
}

S_ShapeBox QuarterTurnBox(const S_FixedPosSize_TextItem& item, const S_TurnedRun& run) {
    const double h = run.sizePt;
    S_ShapeBox box;
    box.left = CappedTwips(20.0 * (item.left - h));
    box.top = std::max(0, CappedTwips(20.0 * (item.baseline - run.lengthPt - 5.0 * run.sizePt)));
    box.right = CappedTwips(20.0 * (item.left + std::max(10.0, 0.1 * h)));
    box.bottom = CappedTwips(20.0 * item.baseline);
    return box;
}

// The item's rotation brought into range and stored back in the item, in degrees; a rotation
// of 500 or more counts as none (0) and is kept.
std::int32_t NormaliseRotation(S_FixedPosSize_TextItem& item) {
    std::int32_t rot = item.angle;
    if (std::abs(rot) >= 500) {
        return 0;
    }
    if (rot >= 360) {
        rot -= 360;
    }
    if (rot <= -360) {
        rot += 360;
    }
    if (rot <= -360) {
        rot += 360;
    }
    item.angle = rot;
    return rot;
}

S_ShapeBox WordArtBox(S_FixedPosSize_TextItem& item) {
    const double a = std::fabs(item.right - item.left) / 2.0;
    const double b = std::fabs(item.baseline - item.top) / 2.0;
    const std::int32_t original = item.angle;
    std::int32_t rot = NormaliseRotation(item);
    const double t = rot * kPi / 180.0;
    if (std::abs(original) >= 500) {
        rot = original;
    }
    const double cx = item.left + a * std::cos(t) - (b / 2.0) * std::sin(t);
    const double cy = item.baseline - a * std::sin(t) - (b / 2.0) * std::cos(t);
    const std::int32_t turn = std::abs(rot);
    const bool turned = (turn >= 46 && turn <= 135) || (turn >= 225 && turn <= 315);
    const double halfW = turned ? b : a;
    const double halfH = turned ? a : b;
    S_ShapeBox box;
    box.left = CappedTwips(20.0 * (cx - halfW));
    box.right = CappedTwips(20.0 * (cx + halfW));
    box.top = CappedTwips(20.0 * (cy - halfH));
    box.bottom = CappedTwips(20.0 * (cy + halfH));
    return box;
}

// ODT: the item as a shape of its text turned at its angle, its baseline starting where the
// page drew it. A quarter-turned run takes its size and length from its glyphs (see
// TurnedRunOf); text at another angle its measured width.
void WriteOdtTurnedText(S_EmitterContext& context, S_FixedPosSize_TextItem& item) {
    const std::int32_t rot = NormaliseRotation(item);
    double size = FontSize(item);
    double length = 0.0;
    if (rot == 90 || rot == 270) {
        const S_TurnedRun run = TurnedRunOf(context, item);
        size = run.sizePt;
        length = run.lengthPt;
    } else {
        length = context.measure.MeasureItemWidth(item);
    }
    if (!(length > 0.0)) {
        length = std::max(std::fabs(item.right - item.left), std::fabs(item.baseline - item.top));
    }
    const std::string style = context.odtRuns->WriteShapeTextStyle(item, size);
    // Room for a reader's wider font: the shape's text stays on its one line.
    context.odt->AddOdtTurnedText(
        {item.left, item.baseline, length * 1.1 + size, size, static_cast<double>(rot)}, style,
        ItemText(item));
}

} // namespace

bool IsGraphicTextItem(const S_FixedPosSize_TextItem& item) {
    return IsTurnedTextItem(item) && item.headerFooter == 0 && !ItemText(item).empty();
}

std::int32_t WriteGraphicTextShapes(S_EmitterContext& context, S_FixedPosSize_TextItem* first) {
    std::int32_t written = 0;
    std::int64_t budget = kMaxItems;
    for (S_FixedPosSize_TextItem* item = first; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (!IsGraphicTextItem(*item)) {
            continue;
        }
        ++written;
        if (OdtOutput(context)) {
            WriteOdtTurnedText(context, *item);
            continue;
        }
        const double scale = ShapeTextScale(context, *item);
        if (item->angle == 0) {
            WriteRtfTextBoxShape(context, UprightBox(*item, scale), kShapeNumber,
                                 TruncTwips(14.8 * FontSize(*item)), scale, true, *item);
        } else if (item->angle == 90) {
            const S_TurnedRun run = TurnedRunOf(context, *item);
            WriteRtfTextBoxShape(context, QuarterTurnBox(*item, run), kShapeNumber,
                                 TruncTwips(20.0 * run.sizePt), 100.0, true, *item, run.sizePt);
        } else {
            WriteRtfWordArtShape(context, WordArtBox(*item), *item);
        }
    }
    return written;
}

} // namespace Vantrel::QST
