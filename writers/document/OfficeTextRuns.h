#pragma once

#include "platform/office/OfficeDrawingModel.h"

#include <cstdint>
#include <string>

namespace Vantrel::QST {

class IFontTable;
class S_FixedPosSize_TextItem;

// The two applications whose text ranges receive the runs.
enum class OfficeApp { PowerPoint, Publisher };

// What goes around an item's text when its runs are inserted.
struct S_OfficeRunFlags {
    bool leadingBreak = false; // a line break before the text
    std::int32_t tabCount = 0; // tabs before the text (after the break)
    bool trailingBlank = false;
    bool trailingBreak = false;  // a line break after the text (unless carriageReturn)
    bool carriageReturn = false; // the paragraph ends after the text
};

// A colour 0x00RRGGBB of the font table as the applications take it, 0x00BBGGRR.
[[nodiscard]] std::uint32_t OfficeColour(std::uint32_t rgb);

// The face name of font `fontId` without a final " Italic" and then without a final " Bold";
// empty when the table has no such entry.
[[nodiscard]] std::u16string GetBaseFaceName(const IFontTable& fonts, std::int32_t fontId);

// The format a run in font `fontId` gets: size in half-point steps, bold and italic from the
// face name's final words, the colour; for PowerPoint the size times `scale` (small Arial
// squeezed below 0.9 set in Arial Narrow instead), for Publisher the horizontal scaling
// max(60, trunc(scale)) percent, also without a table entry (which leaves the rest as the
// range's default).
[[nodiscard]] Platform::Office::S_OfficeFont
ApplyOfficeFont(const IFontTable& fonts, std::int32_t fontId, OfficeApp app, double scale);

// Appends the item's text to `range`, one run per font, each in its font (ApplyOfficeFont);
// characters above U+00FF go in one by one as symbols in the run's base face. `scale` is the
// fit percentage for Publisher; PowerPoint takes the item's horizontal scale factor instead.
// `currentRunFont` is the writer's: it ends as the font of the item's last run. False when the
// range refused text (its bounds), with what went in before kept.
[[nodiscard]] bool InsertOfficeTextRuns(const IFontTable& fonts,
                                        std::int32_t& currentRunFont,
                                        const S_FixedPosSize_TextItem& item,
                                        Platform::Office::C_OfficeTextRange& range,
                                        OfficeApp app,
                                        double scale,
                                        const S_OfficeRunFlags& flags);

} // namespace Vantrel::QST
