#pragma once

#include "platform/office/OfficeDrawingModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vantrel::QST {

class IFontTable;
class S_FixedPosSize_TextItem;

// The width in points that an item's text takes in its installed fonts (C_TextMeasure's
// MeasureItemWidth; tests give fixed widths).
using ItemWidthMeasure = std::function<double(const S_FixedPosSize_TextItem&)>;

// The text box of one item on a publication page (the "Object" mode): at the item's box, its
// height grown for the font size (x1.5 up to 7 points, x1.4 below 15, x1.2 below 50, and x1.5
// more for "Arial Unicode MS"), its width by that height (half of it from 20 points on); the
// item's text in its first character's face, size and colour, squeezed to the box by the
// horizontal scaling (at least 60 percent) when the measured width is above 5 points. Null when
// the page refused the shape or its text (its bounds).
[[nodiscard]] Platform::Office::S_OfficeTextBox*
AddPublisherItemFrame(Platform::Office::C_OfficePage& page,
                      const IFontTable& fonts,
                      const ItemWidthMeasure& measure,
                      const S_FixedPosSize_TextItem& item);

// Ends the range's last paragraph as an empty line in this format: no space before or after,
// the left indent `indentPt`, the right indent `rightIndentTwips` / 20 points, the line spacing
// (points, never negative). False when the range holds its most paragraphs.
[[nodiscard]] bool FormatPublisherParagraph(std::int32_t indentPt,
                                            std::int32_t rightIndentTwips,
                                            Platform::Office::C_OfficeTextRange& range,
                                            double lineSpacingPt);

// Fits the horizontal scale factor of the list's lines to their boxes: items of one font size
// (within 1 point of the group's first item above 7 points) form a group whose ratio is the
// smallest box width / measured width of its items; a group below 0.96 gets 0.77, 0.85, 0.93
// or 0.95 (below 0.71, 0.81, 0.91 and else) on all its non-picture items. At most `budget`
// items are walked.
void ComputeSlideLineScale(S_FixedPosSize_TextItem* first,
                           std::size_t budget,
                           const ItemWidthMeasure& measure);

} // namespace Vantrel::QST
