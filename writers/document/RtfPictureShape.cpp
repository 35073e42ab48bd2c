/*
 * Turns a rectangle in points into a twips box and writes an encoded picture as RTF, either as a
 * bare \pict group or wrapped in a positioned shape. The shape writer calls WriteRtfPictGroup for
 * its pib property, so both use the same sizes and hex layout. Both check for empty bytes before
 * their first append, so no half-open group is left behind.
 */
#include "writers/document/RtfPictureShape.h"

#include "writers/document/C_RtfOutput.h"
#include "writers/document/RtfDocumentFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

// Hex lines of this many bytes keep the file readable in an editor; readers ignore the breaks.
constexpr std::size_t kHexBytesPerLine = 64;

// Rounds to the nearest twip, so 100.53 points (2010.6) give 2011. NaN and infinity become 0,
// since neither can be cast to an integer.
std::int32_t Twips(double points) {
    const double twips = std::round(points * kTwipsPerPoint);
    constexpr double kBound = 1.0e9; // far outside any page, inside int32
    if (!std::isfinite(twips)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(twips, -kBound, kBound));
}

} // namespace

S_TwipsBox TwipsBoxOf(double leftPt, double topPt, double rightPt, double bottomPt) {
    // The corners may come in either order; sorting them keeps the goal sizes, right minus left
    // and bottom minus top, from turning negative.
    S_TwipsBox box{Twips(std::min(leftPt, rightPt)), Twips(std::min(topPt, bottomPt)),
                   Twips(std::max(leftPt, rightPt)), Twips(std::max(topPt, bottomPt))};
    // Adding 1 cannot overflow, because Twips keeps every edge within 1.0e9.
    box.right = std::max(box.right, box.left + 1);
    box.bottom = std::max(box.bottom, box.top + 1);
    return box;
}

void WriteRtfPictGroup(C_RtfOutput& rtf, const S_RtfPicture& picture, const S_TwipsBox& box) {
    if (picture.bytes.empty()) {
        return;
    }
    rtf.Append(picture.format == S_RtfPicture::Format::Png ? "{\\pict\\pngblip"
                                                           : "{\\pict\\jpegblip");
    rtf.AppendControl("\\picw", picture.widthPx);
    rtf.AppendControl("\\pich", picture.heightPx);
    rtf.AppendControl("\\picwgoal", box.right - box.left);
    rtf.AppendControl("\\pichgoal", box.bottom - box.top);
    rtf.Append('\n');
    rtf.AppendHexLines(picture.bytes, kHexBytesPerLine);
    rtf.Append('}');
}

bool WriteRtfPictureShape(C_RtfOutput& rtf,
                          const S_RtfPicture& picture,
                          const S_TwipsBox& box,
                          std::int32_t order,
                          std::int32_t shapeId,
                          bool anchorToParagraph) {
    if (picture.bytes.empty()) {
        return false;
    }
    rtf.Append("{\\shp\n{\\*\\shpinst");
    rtf.AppendControl("\\shpleft", box.left);
    rtf.AppendControl("\\shptop", box.top);
    rtf.AppendControl("\\shpright", box.right);
    rtf.AppendControl("\\shpbottom", box.bottom);
    rtf.Append("\\shpwr3\\shpfblwtxt1\\shpbxpage");
    rtf.Append(anchorToParagraph ? "\\shpbypara" : "\\shpbypage");
    rtf.AppendControl("\\shpz", order);
    rtf.AppendControl("\\shplid", shapeId);
    rtf.Append("\n{\\sp{\\sn shapeType}{\\sv 75}}");
    rtf.Append("\n{\\sp{\\sn fBehindDocument}{\\sv 1}}");
    rtf.Append("\n{\\sp{\\sn pib}{\\sv ");
    WriteRtfPictGroup(rtf, picture, box);
    // Closes, from the inside out, the \sv, \sp, \shpinst and \shp groups; the \pict group has
    // already closed itself.
    rtf.Append("}}}}\n");
    return true;
}

} // namespace Vantrel::QST
