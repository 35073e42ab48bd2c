#pragma once

#include <string>
#include <string_view>

namespace Vantrel::QST {

// The fixed pieces of an OpenDocument text's XML parts (ODF 1.2, the version the package's
// manifest declares): the heads of styles.xml and content.xml with their namespace
// declarations, the common styles, the two graphic styles of frames and pictures, and
// meta.xml. Constant texts; any thread.

// From the XML declaration to the opening "<office:automatic-styles>" of styles.xml, with the
// common styles ("Standard" paragraphs, "Frame" graphics) in between.
[[nodiscard]] std::string OdtStylesXmlHead();

// From the XML declaration to "<office:scripts/>" of content.xml.
[[nodiscard]] std::string OdtContentXmlHead();

// "<office:automatic-styles>" and the frame style "fr1": text boxes placed on the page, run
// through by the text, transparent and without border.
[[nodiscard]] std::string_view OdtFrameStyle();

// The picture style "gr1": pictures behind the text, placed on the page at their frames'
// svg:x and svg:y.
[[nodiscard]] std::string_view OdtGraphicStyle();

// The style "gt1" of the shapes that hold turned text: no line, no fill, no padding, the text
// on one line over everything, placed on the page.
[[nodiscard]] std::string_view OdtTurnedTextStyle();

// A meta.xml naming the generator.
[[nodiscard]] std::string_view OdtMetaXml();

} // namespace Vantrel::QST
