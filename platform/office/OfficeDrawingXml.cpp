/*
 * Builds the content.xml and styles.xml of an OpenDocument presentation or drawing in memory,
 * along with the list of picture parts they link to. The constructor does all the work: it writes
 * each page into a body string, and on the way the page, frame, paragraph and run writers register
 * the styles, page layouts and master pages they need. Only then are the two documents put
 * together, because the styles stand before the body that calls for them. Equal styles and equal
 * page sizes are stored once and shared by name.
 */
#include "platform/office/OfficeDrawingXml.h"

#include "platform/text/Utf.h"
#include "platform/text/XmlText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Vantrel::Platform::Office {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Ends with the version attribute and the closing bracket of the root element, so it must come
// straight after the root's name and nothing can be added to that tag afterwards.
constexpr std::string_view kNamespaces =
    "\n xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    "\n xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    "\n xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    "\n xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    "\n xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    "\n xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    "\n xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    "\n xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    "\n office:version=\"1.2\">\n";
constexpr std::string_view kLayers =
    "<draw:layer-set><draw:layer draw:name=\"layout\"/><draw:layer draw:name=\"background\"/>"
    "<draw:layer draw:name=\"backgroundobjects\"/><draw:layer draw:name=\"controls\"/>"
    "<draw:layer draw:name=\"measurelines\"/></draw:layer-set>\n";
// Caps every length in either direction. It also keeps the number short: -1000000.00 is 11
// characters, well inside the buffer of Fixed.
constexpr double kMaxLengthPt = 1.0e6;

// std::to_chars ignores the locale, so the decimal separator is a point on every system, as XML
// lengths need. A value too long for the buffer gives "0".
std::string Fixed(double value, int decimals) {
    std::array<char, 48> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// For lengths that may be negative, such as a frame's position or a hanging first line;
// OfficeLengthPt serves those that may not. Infinity and NaN become 0pt, so -18 gives "-18.00pt"
// and NaN gives "0pt".
std::string SignedLengthPt(double points) {
    if (!std::isfinite(points)) {
        return "0pt";
    }
    return Fixed(std::clamp(points, -kMaxLengthPt, kMaxLengthPt), 2) + "pt";
}

// Starts with a blank so that attributes can be joined one after another. The value goes in as it
// is, so text that may hold markup characters must be escaped by the caller, as FontFamily does.
std::string Attribute(std::string_view name, std::string_view value) {
    std::string text(" ");
    text += name;
    text += "=\"";
    text += value;
    text += '"';
    return text;
}

// A family name with a blank in it is put in single quotes, which keeps it one name: Times New
// Roman becomes 'Times New Roman', while Arial stays bare.
std::string FontFamily(const std::string& name) {
    const std::string escaped = OdfXmlText(Utf8ToUtf16Replacing(name));
    return escaped.find(' ') == std::string::npos ? escaped : "'" + escaped + "'";
}

// Left leaves the switch and shares the final return with any value outside the enumeration.
// "start" and "end" follow the writing direction, so they mean left and right in left-to-right
// text.
std::string_view AlignmentText(OfficeAlignment alignment) {
    switch (alignment) {
    case OfficeAlignment::Centre:
        return "center";
    case OfficeAlignment::Right:
        return "end";
    case OfficeAlignment::Justify:
        return "justify";
    case OfficeAlignment::Left:
        break;
    }
    return "start";
}

// The returned text is also what StyleName compares, so two paragraphs share a style exactly when
// their formats print the same. Only the first line's indent may be negative: a left indent of 36
// with a first line of -18 starts that line at 18 and the others at 36.
std::string ParagraphProperties(const S_OfficeParagraphFormat& format) {
    std::string xml = "<style:paragraph-properties" +
                      Attribute("fo:margin-left", OfficeLengthPt(format.leftIndentPt)) +
                      Attribute("fo:margin-right", OfficeLengthPt(format.rightIndentPt)) +
                      Attribute("fo:text-indent", SignedLengthPt(format.firstLineIndentPt)) +
                      Attribute("fo:margin-top", OfficeLengthPt(format.spaceBeforePt)) +
                      Attribute("fo:margin-bottom", OfficeLengthPt(format.spaceAfterPt)) +
                      Attribute("fo:text-align", AlignmentText(format.alignment));
    // Zero or less means that no spacing was set, and the attribute is left out so that the
    // reader's normal line height applies. Otherwise the value is either the exact height or the
    // least one, which larger text may exceed.
    if (format.lineSpacingPt > 0.0) {
        xml += Attribute(format.exactLineSpacing ? "fo:line-height" : "style:line-height-at-least",
                         OfficeLengthPt(format.lineSpacingPt));
    }
    // Without tab stops the element closes itself; with them it needs a child element and an end
    // tag.
    if (format.tabStopsPt.empty()) {
        return xml + "/>";
    }
    xml += "><style:tab-stops>";
    for (const double stop : format.tabStopsPt) {
        xml += "<style:tab-stop" + Attribute("style:position", OfficeLengthPt(stop)) + "/>";
    }
    return xml + "</style:tab-stops></style:paragraph-properties>";
}

// Like ParagraphProperties, this gives the text by which StyleName tells styles apart. Weight,
// slant and scale are written only where they differ from the normal setting.
std::string TextProperties(const S_OfficeFont& font) {
    // A size below one point is raised to one. It is written three times because OpenDocument
    // keeps separate sizes for Western, Asian and complex scripts, and text in the other two would
    // otherwise take a default size.
    const std::string size = OfficeLengthPt(std::max(font.sizePt, 1.0));
    std::string xml = "<style:text-properties" +
                      Attribute("fo:font-family", FontFamily(font.name)) +
                      Attribute("fo:font-size", size) + Attribute("style:font-size-asian", size) +
                      Attribute("style:font-size-complex", size) +
                      Attribute("fo:color", OfficeColourText(font.colourBgr));
    if (font.bold) {
        xml += Attribute("fo:font-weight", "bold");
    }
    if (font.italic) {
        xml += Attribute("fo:font-style", "italic");
    }
    // 100 is the normal width and needs no attribute. Other values are held between 1 and 1000, so
    // 0 is written as 1%.
    if (font.scalePercent != 100) {
        xml += Attribute("style:text-scale",
                         std::to_string(std::clamp(font.scalePercent, 1, 1000)) + "%");
    }
    return xml + "/>";
}

// The run's text as element text: tabs and line breaks as their elements, and a blank that
// follows a blank (or starts the paragraph) as <text:s/>, which readers do not collapse.
// `afterBlank` carries across the runs of one paragraph.
std::string RunText(std::u16string_view text, bool& afterBlank) {
    std::string xml;
    std::u16string plain;
    // Escapes and writes the plain characters gathered so far. It must run before each element is
    // added, or the element would land ahead of the text that precedes it.
    const auto flush = [&] {
        xml += OdfXmlText(plain);
        plain.clear();
    };
    for (const char16_t c : text) {
        // The flag stays set here, so each further blank also becomes an element: "a", three
        // blanks and "b" give "a", one plain blank, two text:s elements and "b".
        if (c == u' ' && afterBlank) {
            flush();
            xml += "<text:s/>";
            continue;
        }
        // A tab or line break counts as a blank too, so a blank straight after one is written as
        // an element.
        afterBlank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\v';
        if (c == u'\t') {
            flush();
            xml += "<text:tab/>";
        } else if (c == u'\n' || c == u'\v') {
            flush();
            xml += "<text:line-break/>";
        } else {
            // Characters are gathered and not converted one by one, so the two halves of a
            // surrogate pair within a run reach OdfXmlText together.
            plain += c;
        }
    }
    flush();
    return xml;
}

} // namespace

// For sizes, margins and other lengths that cannot be negative: -5 gives "0pt", 12.5 gives
// "12.50pt" and 2000000 is held at "1000000.00pt". NaN needs the separate test, since it is not
// less than zero.
std::string OfficeLengthPt(double points) {
    if (!std::isfinite(points) || points < 0.0) {
        return "0pt";
    }
    return Fixed(std::min(points, kMaxLengthPt), 2) + "pt";
}

// The lowest byte is red and is written first, so 0x336699 becomes #996633. Bits above the lowest
// 24 are ignored.
std::string OfficeColourText(std::uint32_t colourBgr) {
    constexpr std::string_view kHex = "0123456789abcdef";
    const std::array<std::uint32_t, 3> bytes{colourBgr & 0xFFu, (colourBgr >> 8) & 0xFFu,
                                             (colourBgr >> 16) & 0xFFu};
    std::string text = "#";
    for (const std::uint32_t byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xFu];
    }
    return text;
}

// The slide size and orientation are read only for a presentation. The pages are used during
// construction alone, and the pointers must not be null. The drawing-page style is registered
// before any page so that it takes the number 1, since the pages and master pages name dp1
// directly.
C_OfficeDrawingXml::C_OfficeDrawingXml(OfficeDrawingKind kind,
                                       std::span<const C_OfficePage* const> pages,
                                       double slideWidthPt,
                                       double slideHeightPt,
                                       bool portrait)
    : kind(kind) {
    if (kind == OfficeDrawingKind::Presentation) {
        // A presentation has a single layout and master page, written up front; MasterPageFor then
        // adds none, whatever the number of slides.
        pageLayouts = "<style:page-layout style:name=\"PM1\"><style:page-layout-properties "
                      "fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\" fo:margin-left=\"0pt\" "
                      "fo:margin-right=\"0pt\"" +
                      Attribute("fo:page-width", OfficeLengthPt(slideWidthPt)) +
                      Attribute("fo:page-height", OfficeLengthPt(slideHeightPt)) +
                      Attribute("style:print-orientation", portrait ? "portrait" : "landscape") +
                      "/></style:page-layout>\n";
        masterPageXml = "<style:master-page style:name=\"Default\" "
                        "style:page-layout-name=\"PM1\" draw:style-name=\"dp1\"/>\n";
    }
    (void)StyleName("drawing-page", "dp", "<style:drawing-page-properties draw:fill=\"none\"/>");
    std::string body;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        WritePage(*pages[i], i + 1, body);
    }
    // This must follow the loop, because writing the pages is what fills masterPages and the
    // bounding master page has to come last.
    if (kind == OfficeDrawingKind::Drawing) {
        AddBoundingMasterPage(pages);
    }
    const bool presentation = kind == OfficeDrawingKind::Presentation;
    // Put together after the pages, because automaticStyles is complete only once the last run has
    // been written.
    content = std::string(kXmlDeclaration) + "<office:document-content" + std::string(kNamespaces) +
              "<office:automatic-styles>\n" + automaticStyles + "</office:automatic-styles>\n" +
              "<office:body>\n" +
              (presentation ? "<office:presentation>\n" : "<office:drawing>\n") + body +
              (presentation ? "</office:presentation>\n" : "</office:drawing>\n") +
              "</office:body>\n</office:document-content>\n";
    // dp1 is defined here a second time: automatic styles belong to the document they stand in, so
    // the master pages cannot use the one in content.xml.
    styles = std::string(kXmlDeclaration) + "<office:document-styles" + std::string(kNamespaces) +
             "<office:styles>\n<style:default-style style:family=\"graphic\">"
             "<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\"/>"
             "</style:default-style>\n</office:styles>\n<office:automatic-styles>\n" +
             pageLayouts +
             "<style:style style:name=\"dp1\" style:family=\"drawing-page\">"
             "<style:drawing-page-properties draw:fill=\"none\"/></style:style>\n"
             "</office:automatic-styles>\n<office:master-styles>\n" +
             std::string(kLayers) + masterPageXml +
             "</office:master-styles>\n</office:document-styles>\n";
}

// Must agree with the body element chosen in the constructor, since readers take the kind of
// document from this type.
std::string_view C_OfficeDrawingXml::MimeType() const {
    return kind == OfficeDrawingKind::Presentation
               ? "application/vnd.oasis.opendocument.presentation"
               : "application/vnd.oasis.opendocument.graphics";
}

// Returns the name of the style with this family and these properties, adding it to
// automaticStyles the first time it is asked for. Numbers count up within each family: the first
// two different fonts become T1 and T2, and a later run in the first font gets T1 again. Equality
// is judged on the text, so properties must be printed in a fixed order for styles to be shared.
std::string C_OfficeDrawingXml::StyleName(const std::string& family,
                                          std::string_view prefix,
                                          const std::string& properties) {
    // The line break separates family from properties, so equal properties in two families remain
    // two styles.
    const std::string key = family + '\n' + properties;
    if (const auto found = styleNames.find(key); found != styleNames.end()) {
        return found->second;
    }
    const std::string name = std::string(prefix) + std::to_string(++prefixCounts[family]);
    styleNames.emplace(key, name);
    automaticStyles += "<style:style" + Attribute("style:name", name) +
                       Attribute("style:family", family) + ">" + properties + "</style:style>\n";
    return name;
}

// Gives the master page for the page's size, and adds it with its layout when the size is new.
// Pages of 400 by 300, 200 by 100 and 400 by 300 get MP1, MP2 and MP1.
std::string C_OfficeDrawingXml::MasterPageFor(const C_OfficePage& page) {
    if (kind == OfficeDrawingKind::Presentation) {
        return "Default";
    }
    const std::string width = OfficeLengthPt(page.WidthPt());
    const std::string height = OfficeLengthPt(page.HeightPt());
    // The key is made from the printed lengths, so sizes that agree to two decimals share a master
    // page.
    const std::string key = width + 'x' + height;
    if (const auto found = masterPages.find(key); found != masterPages.end()) {
        return found->second;
    }
    // Taken before the new entry goes in, so the first number is 1. Layout and master page use the
    // same number, which ties PM2 to MP2.
    const std::string number = std::to_string(masterPages.size() + 1);
    const std::string name = "MP" + number;
    masterPages.emplace(key, name);
    // The margins are zero so that the whole page can be used. A square page counts as landscape,
    // because portrait needs a width below the height.
    pageLayouts += "<style:page-layout style:name=\"PM" + number +
                   "\"><style:page-layout-properties fo:margin-top=\"0pt\" "
                   "fo:margin-bottom=\"0pt\" fo:margin-left=\"0pt\" fo:margin-right=\"0pt\"" +
                   Attribute("fo:page-width", width) + Attribute("fo:page-height", height) +
                   Attribute("style:print-orientation",
                             page.WidthPt() < page.HeightPt() ? "portrait" : "landscape") +
                   "/></style:page-layout>\n";
    masterPageXml += "<style:master-page" + Attribute("style:name", name) +
                     Attribute("style:page-layout-name", "PM" + number) +
                     " draw:style-name=\"dp1\"/>\n";
    return name;
}

// Runs after all pages are written. With fewer than two sizes it adds nothing, as the last master
// page already fits them all.
void C_OfficeDrawingXml::AddBoundingMasterPage(std::span<const C_OfficePage* const> pages) {
    // LibreOffice Draw (7.4) gives every page the size of the last master page it reads; a last
    // master page as large as every page together, which no page names, keeps each page's
    // whole content in view there, while readers that take each page's own master page show
    // it at its own size.
    if (masterPages.size() < 2) {
        return;
    }
    // Width and height are taken separately, so the result may match no page: 300 by 400 and 400
    // by 300 give 400 by 400.
    double widthPt = 0.0;
    double heightPt = 0.0;
    for (const C_OfficePage* page : pages) {
        widthPt = std::max(widthPt, page->WidthPt());
        heightPt = std::max(heightPt, page->HeightPt());
    }
    pageLayouts +=
        "<style:page-layout style:name=\"PMall\"><style:page-layout-properties "
        "fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\" fo:margin-left=\"0pt\" "
        "fo:margin-right=\"0pt\"" +
        Attribute("fo:page-width", OfficeLengthPt(widthPt)) +
        Attribute("fo:page-height", OfficeLengthPt(heightPt)) +
        Attribute("style:print-orientation", widthPt < heightPt ? "portrait" : "landscape") +
        "/></style:page-layout>\n";
    masterPageXml += "<style:master-page style:name=\"MPall\" style:page-layout-name=\"PMall\" "
                     "draw:style-name=\"dp1\"/>\n";
}

// The number counts from 1 and only forms the page's name. MasterPageFor may add a layout and a
// master page while the opening tag is being built.
void C_OfficeDrawingXml::WritePage(const C_OfficePage& page,
                                   std::size_t number,
                                   std::string& body) {
    body += "<draw:page" + Attribute("draw:name", "page" + std::to_string(number)) +
            Attribute("draw:style-name", "dp1") +
            Attribute("draw:master-page-name", MasterPageFor(page)) + ">\n";
    // One list holds the order of both kinds of shape, and the index counts within the shape's own
    // kind. Writing in this order matters, since later frames are drawn over earlier ones.
    for (const C_OfficePage::S_ShapeRef& shape : page.Shapes()) {
        if (shape.picture) {
            WritePicture(page.PictureAt(shape.index), body);
        } else {
            WriteTextBox(page.TextBoxAt(shape.index), body);
        }
    }
    body += "</draw:page>\n";
}

namespace {

// A frame may begin left of or above the page, so its position keeps its sign, but a negative
// width or height becomes 0pt.
std::string FrameBox(const S_OfficeBox& box) {
    return Attribute("svg:x", SignedLengthPt(box.leftPt)) +
           Attribute("svg:y", SignedLengthPt(box.topPt)) +
           Attribute("svg:width", OfficeLengthPt(box.widthPt)) +
           Attribute("svg:height", OfficeLengthPt(box.heightPt));
}

} // namespace

void C_OfficeDrawingXml::WritePicture(const S_OfficePicture& picture, std::string& body) {
    const std::string style = StyleName(
        "graphic", "gr", "<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\"/>");
    // Decides both the file ending and the declared media type, so the two agree.
    const bool png = picture.mediaType == "image/png";
    // The number comes from the list's size before the picture is added, so names start at
    // picture1 and do not repeat. The link below and the part in the package must both use this
    // name.
    const std::string name =
        "Pictures/picture" + std::to_string(pictures.size() + 1) + (png ? ".png" : ".jpg");
    pictures.push_back({name, picture.bytes, png ? "image/png" : "image/jpeg"});
    body += "<draw:frame" + Attribute("draw:style-name", style) +
            Attribute("draw:layer", "layout") + FrameBox(picture.box) + "><draw:image" +
            Attribute("xlink:href", name) +
            " xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
            "</draw:frame>\n";
}

// The height is given twice, as the frame's size and as the least height the box may grow from.
// The second is part of the style, so boxes that differ only in height get separate styles.
void C_OfficeDrawingXml::WriteTextBox(const S_OfficeTextBox& box, std::string& body) {
    // The box grows down with its text (and to the right when it does not wrap), as the
    // applications' text boxes do, so no text is cut off at its foot.
    const std::string style =
        StyleName("graphic", "gr",
                  "<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\" "
                  "draw:textarea-vertical-align=\"top\" draw:textarea-horizontal-align=\"left\" "
                  "draw:auto-grow-height=\"true\"" +
                      Attribute("draw:auto-grow-width", box.wordWrap ? "false" : "true") +
                      Attribute("fo:wrap-option", box.wordWrap ? "wrap" : "no-wrap") +
                      Attribute("fo:min-height", OfficeLengthPt(box.box.heightPt)) +
                      Attribute("fo:padding-left", OfficeLengthPt(box.marginLeftPt)) +
                      Attribute("fo:padding-right", OfficeLengthPt(box.marginRightPt)) +
                      Attribute("fo:padding-top", OfficeLengthPt(box.marginTopPt)) +
                      Attribute("fo:padding-bottom", OfficeLengthPt(box.marginBottomPt)) + "/>");
    body += "<draw:frame" + Attribute("draw:style-name", style) +
            Attribute("draw:layer", "layout") + FrameBox(box.box) + "><draw:text-box>";
    for (const S_OfficeParagraph& paragraph : box.text.Paragraphs()) {
        WriteParagraph(paragraph, body);
    }
    body += "</draw:text-box></draw:frame>\n";
}

// Writes one paragraph with a span for each run. Equal formats and fonts share their styles,
// across boxes and pages as well.
void C_OfficeDrawingXml::WriteParagraph(const S_OfficeParagraph& paragraph, std::string& body) {
    const std::string style = StyleName("paragraph", "P", ParagraphProperties(paragraph.format));
    body += "<text:p" + Attribute("text:style-name", style) + ">";
    // Starts true because readers drop a plain blank at the start of a paragraph. It is declared
    // outside the loop so that a run ending in a blank affects the next: "a " followed by " b"
    // gives a plain blank, then a text:s element.
    bool afterBlank = true;
    for (const S_OfficeRun& run : paragraph.runs) {
        const std::string textStyle = StyleName("text", "T", TextProperties(run.font));
        body += "<text:span" + Attribute("text:style-name", textStyle) + ">" +
                RunText(run.text, afterBlank) + "</text:span>";
    }
    body += "</text:p>";
}

} // namespace Vantrel::Platform::Office
