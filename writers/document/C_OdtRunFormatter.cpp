/*
 * Turns the characters of text items into spans, asking the document for a named text style when
 * the run's look changes. The look to write next is gathered in `style`; a change of font or
 * position also raises newTextStyle, which makes WriteItemText fetch a new name before it opens
 * the next span. StartPage has to come before a page's text, because it drops the style name left
 * from the page before.
 */
#include "writers/document/C_OdtRunFormatter.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "platform/text/Utf.h"
#include "writers/document/TextItemFields.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

// Characters from this code on get a text style only when the run changed: a run of symbols
// and CJK shares the style of the text before it.
constexpr char16_t kOwnStyleBelow = 0xFF;

} // namespace

C_OdtRunFormatter::C_OdtRunFormatter(const IFontTable& fonts, C_OdtDocument& odt)
    : fonts(fonts), odt(odt) {}

void C_OdtRunFormatter::StartPage() {
    currentRunFont = 0;
    newTextStyle = true;
    lastStyleName.clear();
}

void C_OdtRunFormatter::SetRunFit(std::int32_t scale, double spacingTwips) {
    style.scale = scale;
    style.spacing = std::isfinite(spacingTwips) ? spacingTwips : 0.0;
}

void C_OdtRunFormatter::SwitchRunFont(std::int32_t fontId) {
    if (fontId == currentRunFont) {
        return;
    }
    // The id is kept even when the table does not know it, so a run of one unknown id is looked up
    // once and goes on in the style before it.
    currentRunFont = fontId;
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId);
    if (entry == nullptr) {
        return;
    }
    const std::uint32_t colour = 0xFF000000U | (entry->textColour & 0x00FFFFFFU);
    // The size is compared with the style in force, not with the previous font, so small steps
    // cannot add up: from 10.0, a font of 10.1 changes nothing, and a following 10.3 starts a new
    // style.
    if (std::fabs(entry->size - style.size) <= 0.2 && entry->faceName == style.fontName &&
        (colour & 0x00FFFFFFU) == (style.colour & 0x00FFFFFFU)) {
        return;
    }
    style.size = entry->size;
    style.fontName = entry->faceName;
    style.fontName2 = entry->secondFaceName.empty() ? entry->faceName : entry->secondFaceName;
    style.colour = colour;
    newTextStyle = true;
}

void C_OdtRunFormatter::WriteStyle() {
    lastStyleName = odt.WriteOdtTextStyle(style);
    newTextStyle = false;
}

std::string C_OdtRunFormatter::WriteShapeTextStyle(const S_FixedPosSize_TextItem& item,
                                                   double sizePt) {
    SwitchRunFont(item.fontIds.empty() ? 0 : item.fontIds.front());
    S_OdtRunStyle shapeStyle = style;
    shapeStyle.size = sizePt;
    shapeStyle.scale = 100;
    shapeStyle.spacing = 0.0;
    shapeStyle.position = 0;
    newTextStyle = true;
    return odt.WriteOdtTextStyle(shapeStyle);
}

void C_OdtRunFormatter::WriteItemText(const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = ItemText(item);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && Platform::IsLowSurrogate(text[i]) && Platform::IsHighSurrogate(text[i - 1])) {
            continue;
        }
        const auto index = static_cast<std::int32_t>(i);
        const std::int32_t position = ScriptPositionAt(item, index);
        if (position == 0) {
            SwitchRunFont(i < item.fontIds.size() ? item.fontIds[i] : 0);
        }
        if (position != style.position) {
            style.position = position;
            newTextStyle = true;
        }
        bool styleWritten = false;
        if ((text[i] < kOwnStyleBelow && i == 0) || newTextStyle || lastStyleName.empty()) {
            WriteStyle();
            styleWritten = true;
        }
        if (!styleWritten && i != 0) {
            continue;
        }
        // Text is held back until the next span starts: in "abCD" with a new font at C, "ab" is
        // appended at i = 2, before the new span is opened.
        if (i > runStart) {
            odt.AppendOdtText(text.substr(runStart, i - runStart));
        }
        odt.OpenOdtSpan(lastStyleName);
        runStart = i;
    }
    if (text.size() > runStart) {
        odt.AppendOdtText(text.substr(runStart));
    }
}

} // namespace Vantrel::QST
