/*
 * Builds the mostly fixed XML text of a presentation's styles and content parts. BuildOdpStylesXml
 * returns a complete part, while the content part comes in pieces that must be joined in order:
 * BeginOdpContentXml, BeginOdpAutomaticStyles, the slides' OdpDrawingPageStyle entries, and
 * finally EndOdpContentBody. Between the last two the caller closes the automatic styles and opens
 * the body and presentation elements. The parts refer to each other by name, such as "bg7" or
 * "Default-subtitle", so a name changed in one place must change in the other.
 */
#include "writers/sheet/OdpPackageXml.h"

#include "writers/sheet/OdpLengths.h"

#include <cmath>
#include <string_view>

namespace Vantrel::QST {

namespace {

// The namespaces both parts declare (content.xml adds kContentNamespaces).
constexpr std::string_view kNamespaces =
    "\n xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    "\n xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    "\n xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    "\n xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    "\n xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    "\n xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    "\n xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    "\n xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    "\n xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    "\n xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    "\n xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    "\n xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    "\n xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
    "\n xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\""
    "\n xmlns:math=\"http://www.w3.org/1998/Math/MathML\""
    "\n xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
    "\n xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\""
    "\n xmlns:ooo=\"http://openoffice.org/2004/office\""
    "\n xmlns:ooow=\"http://openoffice.org/2004/writer\""
    "\n xmlns:oooc=\"http://openoffice.org/2004/calc\""
    "\n xmlns:dom=\"http://www.w3.org/2001/xml-events\"";
// These go between the other two namespace blocks, while the start tag is still open.
constexpr std::string_view kContentNamespaces =
    "\n xmlns:xforms=\"http://www.w3.org/2002/xforms\""
    "\n xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    "\n xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
// This block must come last: it ends with the version attribute and the ">" that closes the start
// tag.
constexpr std::string_view kAnimationNamespaces =
    "\n xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\""
    "\n xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\""
    "\n office:version=\"1.2\">\n";

// XML allows nothing before the declaration, so each part starts with this text.
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The parents of the frames' automatic styles. A text frame is a subtitle object, whose
// application defaults (an outline, centred text, padding, shrinking text) would move the
// text away from where the page had it.
constexpr std::string_view kParentStyles =
    "<style:style style:name=\"standard\" style:family=\"graphic\">"
    "<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\"/></style:style>\n"
    "<style:style style:name=\"Default-subtitle\" style:family=\"presentation\">"
    "<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\" "
    "draw:textarea-vertical-align=\"top\" draw:textarea-horizontal-align=\"left\" "
    "draw:auto-grow-height=\"false\" draw:auto-grow-width=\"false\" draw:fit-to-size=\"false\" "
    "style:shrink-to-fit=\"false\" fo:padding-top=\"0cm\" fo:padding-bottom=\"0cm\" "
    "fo:padding-left=\"0cm\" fo:padding-right=\"0cm\" fo:min-height=\"0cm\"/>"
    "<style:paragraph-properties fo:text-align=\"start\" fo:margin-top=\"0cm\" "
    "fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" fo:margin-right=\"0cm\"/>"
    "</style:style>\n";

// Frames choose a layer by its name, so a name changed here loses the frames that still use the
// old one.
constexpr std::string_view kLayers =
    "<draw:layer-set><draw:layer draw:name=\"layout\"/><draw:layer draw:name=\"background\"/>"
    "<draw:layer draw:name=\"backgroundobjects\"/><draw:layer draw:name=\"controls\"/>"
    "<draw:layer draw:name=\"measurelines\"/></draw:layer-set>\n";

std::string Int(std::int64_t value) {
    return std::to_string(value);
}

// A page of the slide's size within a hundredth of a point.
bool SameSize(const S_OdpSlideSize& a, const S_OdpSlideSize& b) {
    // The tolerance absorbs rounding: widths of 595.276 and 595.28 points count as equal. Both
    // sides must match.
    return std::abs(a.widthPt - b.widthPt) < 0.01 && std::abs(a.heightPt - b.heightPt) < 0.01;
}

} // namespace

std::string OdpBackgroundPictureName(std::int32_t pageNumber) {
    std::string digits = Int(pageNumber);
    // The check also protects the subtraction, which is unsigned and would wrap for more than six
    // digits. Page 7 becomes "000007"; 1234567 keeps all its digits.
    if (digits.size() < 6) {
        digits.insert(0, 6 - digits.size(), '0');
    }
    return "Pictures/bg" + digits + ".jpg";
}

std::string BuildOdpStylesXml(const S_OdpSlideSize& slide,
                              std::span<const std::int32_t> backgroundPages) {
    std::string xml(kXmlDeclaration);
    xml += "<office:document-styles";
    xml += kNamespaces;
    xml += kAnimationNamespaces;
    xml += "<office:styles>\n";
    // The fill image's name has the plain number and its link the padded one: "bg7" points to
    // "Pictures/bg000007.jpg". A page listed twice would define the same name twice, so the list
    // should hold each page once.
    for (const std::int32_t page : backgroundPages) {
        xml += "<draw:fill-image draw:name=\"bg" + Int(page) + "\" xlink:href=\"" +
               OdpBackgroundPictureName(page) +
               "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>\n";
    }
    // The parents belong among the common styles, because an automatic style cannot serve as the
    // parent of another style.
    xml += kParentStyles;
    // A slide of 612 by 792 points is written as 21.590cm by 27.940cm, portrait. A square slide
    // counts as landscape, since only a width below the height gives portrait.
    xml += "</office:styles>\n<office:automatic-styles>\n"
           "<style:page-layout style:name=\"PM1\"><style:page-layout-properties "
           "fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" "
           "fo:margin-right=\"0cm\" fo:page-width=\"" +
           CentimetresOf(slide.widthPt, 3) + "\" fo:page-height=\"" +
           CentimetresOf(slide.heightPt, 3) + "\" style:print-orientation=\"" +
           (slide.widthPt < slide.heightPt ? "portrait" : "landscape") +
           "\"/></style:page-layout>\n</office:automatic-styles>\n<office:master-styles>\n";
    xml += kLayers;
    // The layout name must stay equal to the "PM1" defined above; through it the master page gets
    // the slide size.
    xml += "<style:master-page style:name=\"Default\" style:page-layout-name=\"PM1\"/>\n"
           "</office:master-styles>\n</office:document-styles>\n";
    return xml;
}

// Leaves the document element open; EndOdpContentBody closes it.
std::string BeginOdpContentXml() {
    std::string xml(kXmlDeclaration);
    xml += "<office:document-content";
    xml += kNamespaces;
    xml += kContentNamespaces;
    xml += kAnimationNamespaces;
    xml += "<office:scripts/>\n";
    return xml;
}

// Leaves the automatic-styles element open so that the drawing-page styles can follow. "pr1" and
// "pr2" take the zero padding and top alignment from "Default-subtitle", and "pr2" overrides only
// its auto-grow-width. Their parent names must match the styles in kParentStyles.
std::string BeginOdpAutomaticStyles() {
    return "<office:automatic-styles>\n"
           "<style:style style:name=\"pr1\" style:family=\"presentation\" "
           "style:parent-style-name=\"Default-subtitle\">"
           "<style:graphic-properties draw:fill-color=\"#ffffff\"/></style:style>\n"
           "<style:style style:name=\"pr2\" style:family=\"presentation\" "
           "style:parent-style-name=\"Default-subtitle\">"
           "<style:graphic-properties draw:fill-color=\"#ffffff\" draw:auto-grow-width=\"true\"/>"
           "</style:style>\n"
           "<style:style style:name=\"gr1\" style:family=\"graphic\" "
           "style:parent-style-name=\"standard\"><style:graphic-properties draw:stroke=\"none\" "
           "draw:fill=\"none\" draw:color-mode=\"standard\" draw:luminance=\"0%\" "
           "draw:contrast=\"0%\" draw:gamma=\"100%\" draw:red=\"0%\" draw:green=\"0%\" "
           "draw:blue=\"0%\" fo:clip=\"rect(0cm, 0cm, 0cm, 0cm)\" draw:image-opacity=\"100%\" "
           "style:mirror=\"none\"/></style:style>\n"
           "<style:style style:name=\"P1\" style:family=\"paragraph\">"
           "<style:paragraph-properties fo:margin-left=\"0cm\" fo:text-align=\"start\" "
           "fo:margin-right=\"0cm\" fo:text-indent=\"0cm\"/><style:text-properties "
           "fo:font-family=\"Georgia\" style:font-family-generic=\"roman\" "
           "style:font-pitch=\"variable\" fo:font-size=\"8pt\" style:font-size-asian=\"8pt\" "
           "style:font-size-complex=\"8pt\"/></style:style>\n";
}

// Slide and page numbers are separate: slide 1 showing page 7 gives style "dp1" with fill image
// "bg7". That page must also be in the list given to BuildOdpStylesXml, or the name refers to
// nothing. Each branch ends with a space, which separates its last attribute from the ones
// appended after it.
std::string OdpDrawingPageStyle(std::int32_t slideNumber,
                                std::optional<std::int32_t> backgroundPage,
                                const S_OdpSlideSize& page,
                                const S_OdpSlideSize& slide) {
    std::string xml = "<style:style style:name=\"dp" + Int(slideNumber) +
                      "\" style:family=\"drawing-page\"><style:drawing-page-properties "
                      "presentation:background-visible=\"true\" "
                      "presentation:background-objects-visible=\"true\" ";
    if (!backgroundPage) {
        xml += "draw:fill=\"none\" ";
    } else if (SameSize(page, slide)) {
        // Stretching also covers the remaining difference of under 0.01 point, so no thin edge of
        // the slide stays bare.
        xml += "draw:fill=\"bitmap\" draw:fill-image-name=\"bg" + Int(*backgroundPage) +
               "\" style:repeat=\"stretch\" ";
    } else {
        // Stretching would distort a page of another size and shift it against its frames. A 612
        // by 792 page on a 792 by 792 slide keeps a picture 21.590cm wide at the left, and the
        // rest of the slide has no picture.
        xml += "draw:fill=\"bitmap\" draw:fill-image-name=\"bg" + Int(*backgroundPage) +
               "\" style:repeat=\"no-repeat\" draw:fill-image-width=\"" +
               CentimetresOf(page.widthPt, 3) + "\" draw:fill-image-height=\"" +
               CentimetresOf(page.heightPt, 3) + "\" draw:fill-image-ref-point=\"top-left\" ";
    }
    xml += "presentation:display-footer=\"true\" presentation:display-page-number=\"false\" "
           "presentation:display-date-time=\"false\"/></style:style>\n";
    return xml;
}

// The settings element follows the last slide inside the presentation element. The closing tags
// expect the presentation, body and document elements to be open, and the automatic styles already
// closed.
std::string EndOdpContentBody() {
    return "<presentation:settings presentation:mouse-visible=\"false\"/>\n"
           "</office:presentation>\n</office:body>\n</office:document-content>\n";
}

} // namespace Vantrel::QST
