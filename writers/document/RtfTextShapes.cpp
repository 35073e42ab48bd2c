/*
 * Writes a single text item as a drawing shape of its own, either a text box or WordArt. Both
 * writers open the same two groups, place the shape through WritePosition and list its settings
 * through WriteProperty. They differ in where the text goes: a text box holds formatted RTF text
 * and uses the run formatter of the context, while WordArt keeps its text, size and font in shape
 * properties and leaves the formatter alone. The formatter's current font is shared with the text
 * around the shape, so the text box resets it at the end.
 */
#include "writers/document/RtfTextShapes.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cstdlib>

namespace Vantrel::QST {

namespace {

// The id of a WordArt shape.
constexpr std::int32_t kWordArtShapeId = 10001;

// Takes order and id apart because the callers differ: a text box passes one number for both,
// while WordArt takes its order from the item's zStamp and uses a fixed id.
void WritePosition(C_RtfOutput& rtf, const S_ShapeBox& box, std::int32_t order, std::int32_t id) {
    rtf.AppendControl("\\shpleft", box.left);
    rtf.AppendControl("\\shptop", box.top);
    rtf.AppendControl("\\shpright", box.right);
    rtf.AppendControl("\\shpbottom", box.bottom);
    rtf.Append("\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1");
    rtf.AppendControl("\\shpz", order);
    rtf.AppendControl("\\shplid", id);
}

void WriteProperty(C_RtfOutput& rtf, const char* name, std::int64_t value) {
    rtf.Append("{\\sp{\\sn ");
    rtf.Append(name);
    rtf.Append("}{\\sv ");
    rtf.AppendNumber(value);
    rtf.Append("}}");
}

// The colour as a shape property takes it: blue, green, red from the high byte down.
std::uint32_t ShapeColour(std::uint32_t rgb) {
    // Swaps the outer bytes and keeps the middle one: 0x112233 becomes 0x332211.
    return ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
}

// The table colour of the first character's font wins; the item's own colour is used when the item
// has no font ids or the table has no such entry. The mask drops the top byte, which is not part
// of the colour.
std::uint32_t ItemColour(const S_EmitterContext& context, const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_FontTableEntry* entry =
        item.fontIds.empty() ? nullptr : context.fonts.Find(item.fontIds[0]);
    return ShapeColour((entry != nullptr ? entry->textColour : item.colour) & 0xFFFFFFU);
}

} // namespace

void WriteRtfTextBoxShape(S_EmitterContext& context,
                          const S_ShapeBox& box,
                          std::int32_t shapeNumber,
                          std::int32_t lineSpacingTwips,
                          double widthRatio,
                          bool behindText,
                          S_FixedPosSize_TextItem& item,
                          std::optional<double> textSizePt) {
    C_RtfOutput& rtf = context.rtf;
    rtf.Append("\n\n{\\shp {\\*\\shpinst");
    WritePosition(rtf, box, shapeNumber, shapeNumber);
    rtf.Append("\n");
    WriteProperty(rtf, "shapeType", 202);
    WriteProperty(rtf, "fFlipH", 0);
    WriteProperty(rtf, "fFlipV", 0);
    if (item.angle == 90) {
        WriteProperty(rtf, "txflTextFlow", 2);
    } else if (item.angle == 270) {
        WriteProperty(rtf, "txflTextFlow", 3);
    }
    WriteProperty(rtf, "fRecolorFillAsPicture", 0);
    WriteProperty(rtf, "fUseShapeAnchor", 0);
    WriteProperty(rtf, "fLine", 0);
    WriteProperty(rtf, "fFilled", 0);
    WriteProperty(rtf, "fLayoutInCell", 1);
    WriteProperty(rtf, "fBehindDocument", behindText ? 1 : 0);
    // Turned text gets no inner margins, so the whole box is left for it; upright text keeps the
    // reader's defaults.
    if (item.angle > 0) {
        WriteProperty(rtf, "dxTextLeft", 0);
        WriteProperty(rtf, "dxTextRight", 0);
        WriteProperty(rtf, "dyTextTop", 0);
        WriteProperty(rtf, "dyTextBottom", 0);
    }
    rtf.AppendControl("{\\shptxt\\pard\\plain \\qj\\sl", lineSpacingTwips);
    rtf.Append(" \\li0\\ri0 ");
    // \fs counts half points, so a size of 10.5 points becomes 21.
    const std::int32_t halfPoints = TruncTwips(textSizePt.value_or(FontSize(item)) * 2.0);
    WriteRunFit(context, item, widthRatio, halfPoints);
    // An explicit size bypasses WriteItemText and puts the whole item in the face of its first
    // character. Without font ids there is no face to name, so such an item takes the other branch
    // even when a size is given.
    if (textSizePt && !item.fontIds.empty()) {
        context.runs.currentRunFont = 0;
        context.runs.SwitchRunFont(item.fontIds[0], 0);
        // At least 1, so that a tiny size never writes \fs0.
        rtf.AppendControl("\\fs", std::max(halfPoints, 1));
        rtf.Append(' ');
        for (const char16_t c : ItemText(item)) {
            AppendRtfCharacter(rtf, c);
        }
    } else {
        context.runs.WriteItemText(item, true);
    }
    // The \par has a group of its own; the three braces after it close \shptxt, \shpinst and \shp.
    rtf.Append("{\\par}}}}\n");
    // Font settings made inside the shape end with its group, so the formatter must not take them
    // as still in force for the next run.
    context.runs.currentRunFont = 0;
}

void WriteRtfWordArtShape(S_EmitterContext& context,
                          const S_ShapeBox& box,
                          const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = ItemText(item);
    // Returns before the first append, so an empty item leaves the output unchanged.
    if (text.empty()) {
        return;
    }
    C_RtfOutput& rtf = context.rtf;
    rtf.Append("\n\n{\\shp {\\*\\shpinst");
    WritePosition(rtf, box, item.zStamp, kWordArtShapeId);
    rtf.Append("\n");
    WriteProperty(rtf, "shapeType", 136);
    WriteProperty(rtf, "fFlipH", 0);
    WriteProperty(rtf, "fFlipV", 0);
    WriteProperty(rtf, "fBehindDocument", 1);
    WriteProperty(rtf, "fillColor", ItemColour(context, item));
    // Shape rotation is in 1/65536 degree and runs clockwise. An angle of 30 gives 330 degrees,
    // written as 21626880.
    const std::int64_t turn = 360 - std::llabs(static_cast<std::int64_t>(item.angle));
    WriteProperty(rtf, "rotation", turn * 65536);
    rtf.Append("{\\sp{\\sn gtextUNICODE}{\\sv ");
    for (const char16_t c : text) {
        // The property value is RTF text too: markup characters are escaped like a run's.
        AppendRtfCharacter(rtf, c);
    }
    rtf.Append("}}");
    // The size is fixed point as well: 12 points are written as 786432.
    WriteProperty(rtf, "gtextSize", TruncTwips(FontSize(item) * 65536.0));
    rtf.Append("{\\sp{\\sn gtextFont}{\\sv Arial}}");
    WriteProperty(rtf, "fLine", 0);
    WriteProperty(rtf, "fFilled", 1);
    WriteProperty(rtf, "fGtext", 1);
    WriteProperty(rtf, "gtextFKern", 1);
    WriteProperty(rtf, "gtextFStretch", 1);
    WriteProperty(rtf, "fHitTestFill", 1);
    rtf.Append("}}");
}

} // namespace Vantrel::QST
