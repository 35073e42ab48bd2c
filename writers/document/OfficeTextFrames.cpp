/*
 * Turns item boxes into the geometry and formats of the office model. For Publisher it builds a
 * frame for a single item, or closes an empty paragraph with a given format. For PowerPoint it
 * makes a pass over the item list that writes to nothing but the items' sizeScale, which the run
 * insertion later multiplies into the font size. Frames and slide scaling both compare an item's
 * box with its measured width, and both distrust a measure of 5 points or less.
 */
#include "writers/document/OfficeTextFrames.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "platform/text/Utf.h"
#include "writers/document/OfficeTextRuns.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

using Platform::Office::C_OfficePage;
using Platform::Office::C_OfficeTextRange;
using Platform::Office::S_OfficeFont;
using Platform::Office::S_OfficeTextBox;

constexpr double kLargestLengthPt = 1.0e5;

// Clamping comes before the cast because converting a double outside the integer's range is
// undefined. A value that is not finite becomes 0, and fractions are cut toward zero: 16.8 gives
// 16.
std::int32_t Trunc(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -kLargestLengthPt, kLargestLengthPt));
}

// Small type gets relatively more room. The limits differ in kind: exactly 7 points still takes
// 1.5, while exactly 15 already takes 1.2 and exactly 50 takes 1.0.
double HeightFactor(double fontSize) {
    if (fontSize <= 7.0) {
        return 1.5;
    }
    if (fontSize < 15.0) {
        return 1.4;
    }
    return fontSize < 50.0 ? 1.2 : 1.0;
}

// The ratio of an item's box to its measured width: 1 when the measure is too small.
double BoxRatio(const S_FixedPosSize_TextItem& item, const ItemWidthMeasure& measure) {
    const double measured = measure(item);
    return measured > 5.0 ? std::fabs(static_cast<double>(item.right) - item.left) / measured : 1.0;
}

// The factor follows the ratio in coarse steps, so nearly equal groups end up with the same size.
// A box of 75 points for text measured at 100 has the ratio 0.75 and gets 0.85.
double ScaleFactorFor(double ratio) {
    if (ratio < 0.71) {
        return 0.77;
    }
    if (ratio < 0.81) {
        return 0.85;
    }
    return ratio < 0.91 ? 0.93 : 0.95;
}

// Covers the items from `first` up to but not including `end`; a null `end` means the rest of the
// list. Unselected text items in between get the factor too, and a ratio of 0.96 or more leaves
// the existing factors untouched.
void ApplyGroupScale(S_FixedPosSize_TextItem* first,
                     const S_FixedPosSize_TextItem* end,
                     double ratio,
                     std::size_t budget) {
    if (ratio >= 0.96) {
        return;
    }
    const double factor = ScaleFactorFor(ratio);
    for (S_FixedPosSize_TextItem* v = first; v != nullptr && v != end && budget > 0;
         v = v->next, --budget) {
        if (v->isGraphic == 0) {
            v->sizeScale = factor;
        }
    }
}

} // namespace

S_OfficeTextBox* AddPublisherItemFrame(C_OfficePage& page,
                                       const IFontTable& fonts,
                                       const ItemWidthMeasure& measure,
                                       const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = ItemText(item);
    // Stays null for an item without text or font ids, and the frame then keeps the model's
    // default face and colour.
    const S_FixedPosSize_FontTableEntry* entry =
        text.empty() || item.fontIds.empty() ? nullptr : fonts.Find(item.fontIds[0]);
    const double size = FontSize(item);
    double height = std::fabs(static_cast<double>(item.top) - item.baseline) * HeightFactor(size);
    if (entry != nullptr && entry->faceName == u"Arial Unicode MS") {
        height *= 1.5;
    }
    // A 10-point item 100 wide and 12 high gives 12 * 1.4 = 16.8, so h is 16 and the width 116. At
    // 60 points and 70 high, h is 70 and the width 100 + 35 = 135.
    const std::int32_t h = Trunc(height);
    const std::int32_t width =
        Trunc(static_cast<double>(item.right) - item.left) + (size < 20.0 ? h : h / 2);
    S_OfficeTextBox* box = page.AddTextBox(
        {static_cast<double>(Trunc(item.left)), static_cast<double>(Trunc(item.top)),
         static_cast<double>(std::max(width, 0)), static_cast<double>(std::max(h, 0))});
    if (box == nullptr) {
        return nullptr;
    }
    // One item is one line: the box grows rather than break it.
    box->wordWrap = false;
    S_OfficeFont font;
    font.sizePt = Trunc(size);
    const double measured = measure(item);
    // Text measured at 150 for a box of 100 is set to 66 percent; at 200 the result of 50 is
    // raised to 60.
    if (measured > 5.0) {
        font.scalePercent = std::max(
            60, Trunc(std::fabs(static_cast<double>(item.right) - item.left) * 100.0 / measured));
    }
    if (entry != nullptr) {
        font.name = Platform::Utf16ToUtf8(entry->faceName);
        font.colourBgr = OfficeColour(entry->textColour & 0x00FFFFFFU);
    }
    return box->text.InsertAfter(text, font) ? box : nullptr;
}

bool FormatPublisherParagraph(std::int32_t indentPt,
                              std::int32_t rightIndentTwips,
                              C_OfficeTextRange& range,
                              double lineSpacingPt) {
    // The format must be set before the paragraph end goes in, because afterwards Last() is the
    // new paragraph behind it.
    Platform::Office::S_OfficeParagraphFormat& format = range.Last().format;
    format.spaceBeforePt = 0.0;
    format.spaceAfterPt = 0.0;
    format.lineSpacingPt = std::isfinite(lineSpacingPt) ? std::max(0.0, lineSpacingPt) : 0.0;
    // An empty line is exactly as high as asked: its height would otherwise follow the
    // range's default font, not the text it stands for.
    format.exactLineSpacing = format.lineSpacingPt > 0.0;
    format.leftIndentPt = std::max(0, indentPt);
    // Twips are twentieths of a point, so 1440 become 72 points; the integer division drops any
    // remainder.
    format.rightIndentPt = std::max(0, rightIndentTwips / 20);
    format.firstLineIndentPt = 0.0;
    return range.InsertAfter(u"\r", {});
}

void ComputeSlideLineScale(S_FixedPosSize_TextItem* first,
                           std::size_t budget,
                           const ItemWidthMeasure& measure) {
    S_FixedPosSize_TextItem* groupFirst = nullptr;
    double groupSize = 0.0;
    double ratio = 1.0;
    std::size_t left = budget;
    for (S_FixedPosSize_TextItem* u = first; u != nullptr && left > 0; u = u->next, --left) {
        if (u->isGraphic != 0 || u->selected == 0) {
            continue;
        }
        const double size = FontSize(*u);
        // Sizes are compared with the group's first item, not with the previous one, so a slow
        // drift cannot stretch a group: after 12 and 12.8, an item of 13.2 starts a new one. An
        // item of 7 points or less that falls within the tolerance stays in the group but does not
        // affect its ratio.
        if (groupFirst != nullptr && std::fabs(size - groupSize) < 1.0) {
            if (size > 7.0) {
                ratio = std::min(ratio, BoxRatio(*u, measure));
            }
            continue;
        }
        // The finished group ends just before this item. If the item is too small to start a
        // group, none is open until a larger one comes.
        if (groupFirst != nullptr) {
            ApplyGroupScale(groupFirst, u, ratio, budget);
            groupFirst = nullptr;
        }
        if (size > 7.0) {
            groupFirst = u;
            groupSize = size;
            ratio = BoxRatio(*u, measure);
        }
    }
    // No later item closes the last group, so it is applied here.
    if (groupFirst != nullptr) {
        ApplyGroupScale(groupFirst, nullptr, ratio, budget);
    }
}

} // namespace Vantrel::QST
