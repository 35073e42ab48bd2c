#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vantrel::QST {

// The fixed parts of an OpenDocument presentation as the presentation writer makes it: the
// styles part, the head of the content part, the styles every slide's frames build on, and the
// background style of each slide. Sizes in points, written in centimetres. Pure; any thread.

// A slide's size (the largest width and the largest height of the pages written).
struct S_OdpSlideSize {
    double widthPt = 0.0;
    double heightPt = 0.0;
};

// The package name of page n's background picture: "Pictures/bg000007.jpg".
[[nodiscard]] std::string OdpBackgroundPictureName(std::int32_t pageNumber);

// styles.xml: a fill image "bg<n>" for each page of `backgroundPages` (each picture written to
// the package), the graphic and subtitle styles the frames' styles name as parents ("standard",
// "Default-subtitle": no outline, no fill, no padding, text from the top, no autofit, so a
// frame shows its text where the page had it), the page layout of the slide size without
// margins, the layers the frames are put on, and the master page "Default".
[[nodiscard]] std::string BuildOdpStylesXml(const S_OdpSlideSize& slide,
                                            std::span<const std::int32_t> backgroundPages);

// content.xml up to and with <office:scripts/>.
[[nodiscard]] std::string BeginOdpContentXml();

// The start of content.xml's automatic styles with the styles frames use: "pr1" (text frames
// of several lines, which wrap at the frame's width), "pr2" (frames of one line, which grow
// to the right instead, so a run a little wider than it was on the page is never broken
// inside a word), "gr1" (picture frames) and "P1" (the paragraph of a single item's frame).
[[nodiscard]] std::string BeginOdpAutomaticStyles();

// The drawing-page style "dp<slide>": page n's background picture over the slide when it has
// one (stretched when the page has the slide's size, else at the page's own size from the top
// left corner, where its frames are), no fill without one.
[[nodiscard]] std::string OdpDrawingPageStyle(std::int32_t slideNumber,
                                              std::optional<std::int32_t> backgroundPage,
                                              const S_OdpSlideSize& page,
                                              const S_OdpSlideSize& slide);

// The end of the body and of the document.
[[nodiscard]] std::string EndOdpContentBody();

} // namespace Vantrel::QST
