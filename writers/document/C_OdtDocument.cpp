/*
 * Builds the XML parts of an OpenDocument text as strings that grow page by page, then hands them
 * to a package writer. The last style and the last paragraph are kept closed between calls: an
 * operation that extends one cuts its closing tail, adds its markup and writes the tail back, so
 * the end of the string tells what can be extended. A page runs from StartPage through its styles
 * and paragraphs to EndOdtPage, and a paragraph style comes before the paragraph that names it.
 * Pictures, and turned text that cannot be placed at once, wait in a shared buffer for the next
 * paragraph.
 */
#include "writers/document/C_OdtDocument.h"

#include "common/MessageCatalogue.h"
#include "platform/text/Utf.h"
#include "platform/zip/OdfPackageWriter.h"
#include "writers/document/OdtDocumentHeads.h"
#include "writers/document/OdtXmlText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

// The first character closes the opening tag, so cutting this tail leaves that tag open for more
// attributes.
constexpr std::string_view kStyleTail = ">\n  </style:paragraph-properties>\n </style:style>\n";
constexpr std::string_view kTabTail =
    "   </style:tab-stops>\n  </style:paragraph-properties>\n </style:style>\n";
// The style tail without its bracket and line break: cutting this one leaves the opening tag
// closed, which is where child elements such as tab stops go.
constexpr std::string_view kPropertiesEnd = "  </style:paragraph-properties>\n </style:style>\n";
constexpr std::string_view kParagraphTail = "</text:p>\n";
// Ends in the paragraph tail, so paragraph-level operations work straight after a span and put
// their markup outside it. Once they have added some, the body no longer ends in this tail and
// text needs a new span.
constexpr std::string_view kSpanTail = "</text:span></text:p>\n";
constexpr std::string_view kLineBreak = "<text:line-break/>";
// Also ends in the paragraph tail, so a paragraph holding a closed frame can take another frame.
constexpr std::string_view kFrameEnd = "    </draw:text-box>\n   </draw:frame>\n  </text:p>\n";
constexpr std::string_view kSectionEnd = "</text:section>\n";
// What AppendOdtParagraphProperties puts in front of the properties it appends.
constexpr std::size_t kPropertiesLead = 1;

// Uses to_chars because it ignores the locale and writes a decimal point everywhere. A value too
// long for the 64 characters, such as 1e100, makes the conversion fail and is written as 0.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    std::array<char, 64> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                         std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(digits.data(), end) : std::string("0");
}

// Replaces `tail` at the end of `text` by `replacement`; false when the text does not end so.
bool ReplaceTail(std::string& text, std::string_view tail, std::string_view replacement) {
    if (!text.ends_with(tail)) {
        return false;
    }
    text.resize(text.size() - tail.size());
    text += replacement;
    return true;
}

std::string Int(std::int64_t value) {
    return std::to_string(value);
}

// Uses the low byte only, so callers pass a shifted colour unmasked: 0xFF204060 shifted right by
// 16 is 0xFF20 and gives "20".
std::string Hex2(std::uint32_t byte) {
    constexpr std::string_view kHex = "0123456789abcdef";
    return {kHex[(byte >> 4) & 0xF], kHex[byte & 0xF]};
}

// The three faces every document declares, then the faces its text styles name.
constexpr std::string_view kFixedFaces =
    " <style:font-face style:name=\"Times New Roman\" svg:font-family=\"&apos;Times New "
    "Roman&apos;\" style:font-family-generic=\"roman\" style:font-pitch=\"variable\"/>\n"
    " <style:font-face style:name=\"Arial\" svg:font-family=\"&apos;Arial&apos;\""
    " style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/>\n"
    " <style:font-face style:name=\"Tahoma\" svg:font-family=\"&apos;Tahoma&apos;\""
    " style:font-family-generic=\"system\" style:font-pitch=\"variable\"/>\n";

} // namespace

std::string OdtPt(double points, int decimals) {
    return Fixed(points, decimals) + "pt";
}

// The master-styles, body and text elements opened here stay open until StylesXml and ContentXml
// append their end tags.
C_OdtDocument::C_OdtDocument() {
    masterPages = "<office:master-styles>\n";
    autoStyles = OdtFrameStyle();
    autoStyles += OdtGraphicStyle();
    autoStyles += OdtTurnedTextStyle();
    body = "<office:body>\n<office:text>\n";
}

// Checks before it cuts, so a failed call leaves the text as it was. The message number goes with
// the broken piece: 67 for styles, 68 for paragraphs, 69 for spans.
void C_OdtDocument::TakeBackTail(std::string& text, std::string_view tail, std::uint32_t message) {
    if (!text.ends_with(tail)) {
        throw std::runtime_error(Platform::Utf16ToUtf8(Common::GetMessageText(message)));
    }
    text.resize(text.size() - tail.size());
}

// The frame, picture, turned-text and section counters run on, since their names carry no page
// number and must differ across the document. Dropping the remembered position keeps a later
// rewrite from changing a style of the previous page.
void C_OdtDocument::StartPage(std::int32_t pageNumber) {
    currentPageNumber = pageNumber;
    paragraphStyleCount = 0;
    textStyleCount = 0;
    pageHasParagraph = false;
    lastParagraphPropertiesEnd = -1;
}

// The number must match the one given to StartPage, because the page's first paragraph style names
// its master page from the current page number.
void C_OdtDocument::WriteOdtPageLayout(std::int32_t pageNumber,
                                       double widthPt,
                                       double heightPt,
                                       const std::array<double, 4>& margins) {
    const std::string n = Int(pageNumber);
    // The cast cuts the fraction off: 612.9 becomes 612pt and 72.5 becomes 72pt.
    const auto whole = [](double pt) { return Int(static_cast<std::int64_t>(pt)) + "pt"; };
    pageLayouts += " <style:page-layout style:name=\"pm" + n + "\">\n";
    // Margins arrive as left, right, top, bottom, hence the order of the indexes. Orientation
    // compares the uncut sizes, and a square page counts as landscape.
    pageLayouts += "  <style:page-layout-properties fo:margin-top=\"" + whole(margins[2]) +
                   "\" fo:margin-bottom=\"" + whole(margins[3]) + "\" fo:margin-left=\"" +
                   whole(margins[0]) + "\" fo:margin-right=\"" + whole(margins[1]) +
                   "\" fo:page-width=\"" + whole(widthPt) + "\" fo:page-height=\"" +
                   whole(heightPt) + "\" style:print-orientation=\"" +
                   (widthPt >= heightPt ? "landscape" : "portrait") + "\"/>\n";
    pageLayouts += " </style:page-layout>\n";
    masterPages += " <style:master-page style:name=\"master" + n +
                   "\" style:page-layout-name=\"pm" + n + "\"/>\n";
}

void C_OdtDocument::AddOdtParagraphStyle(std::string_view properties) {
    ++paragraphStyleCount;
    std::string parent = "style:parent-style-name=\"Standard\"";
    // A paragraph style that names a master page starts a new page in OpenDocument, so only the
    // first style of a page does it; on later styles it would break the page again.
    if (paragraphStyleCount == 1) {
        parent += " style:master-page-name=\"master" + Int(currentPageNumber) + "\"";
    }
    autoStyles += " <style:style style:name=\"P" + Int(currentPageNumber) + "_" +
                  Int(paragraphStyleCount) + "\" style:family=\"paragraph\" " + parent + ">\n";
    autoStyles += "  <style:paragraph-properties ";
    autoStyles += properties;
    autoStyles += kStyleTail;
}

void C_OdtDocument::AppendOdtParagraphProperties(std::string_view properties, bool rememberEnd) {
    // The tab tail ends in the style tail too ("</style:tab-stops>" closes with ">"), but
    // properties added there would land inside the tab stops.
    if (autoStyles.ends_with(kTabTail)) {
        throw std::runtime_error(Platform::Utf16ToUtf8(Common::GetMessageText(67)));
    }
    TakeBackTail(autoStyles, kStyleTail, 67);
    if (rememberEnd) {
        // The position is taken before the separating blank is added, and the length includes any
        // padding in the properties, which is the room a later rewrite has. A newer remembered
        // call replaces this one.
        lastParagraphPropertiesEnd = static_cast<std::int64_t>(autoStyles.size());
        rememberedLength = properties.size();
    }
    autoStyles += ' ';
    autoStyles += properties;
    autoStyles += kStyleTail;
}

// The stops of one style share one list. When the style already ends in the tab tail, that tail is
// cut and the stop joins the list; otherwise a list is started behind the opening tag.
void C_OdtDocument::AddOdtTabStop(bool dotted, double positionPt) {
    const std::string stop =
        "      <style:tab-stop style:position=\"" + Fixed(positionPt, 2) + "pt\"" +
        (dotted ? " style:leader-style=\"dotted\" style:leader-text=\".\"" : "") + "/>\n";
    if (autoStyles.ends_with(kTabTail)) {
        autoStyles.resize(autoStyles.size() - kTabTail.size());
    } else {
        TakeBackTail(autoStyles, kPropertiesEnd, 67);
        autoStyles += "   <style:tab-stops>\n";
    }
    autoStyles += stop;
    autoStyles += kTabTail;
}

// Text styles collect in their own string, so writing one between a paragraph style and its tab
// stops leaves the tail of autoStyles in place.
std::string C_OdtDocument::WriteOdtTextStyle(const S_OdtRunStyle& style) {
    ++textStyleCount;
    const std::string name = "T" + Int(currentPageNumber) + "_" + Int(textStyleCount);
    const S_OdtFaceName first = CleanOdtFaceName(style.fontName);
    // The second name supplies the face unless it is empty, but bold and italic count from either
    // name, so a weight shown in only one of them is kept.
    const S_OdtFaceName face =
        CleanOdtFaceName(style.fontName2.empty() ? style.fontName : style.fontName2);
    declaredFaces.insert(face.name);
    textStyles += " <style:style style:name=\"" + name + "\" style:family=\"text\">\n";
    textStyles +=
        "  <style:text-properties style:font-name=\"" + XmlAttributeText(face.name) + "\"";
    if (first.italic || face.italic) {
        textStyles += " fo:font-style=\"italic\"";
    }
    if (first.bold || face.bold) {
        textStyles += " fo:font-weight=\"bold\"";
    }
    // Cuts the size down to half points, with 0.1 added to catch sizes just short of a step. 10.7
    // gives 21.5, then 21, so 10.5pt; 10.96 gives 22.02, then 22, so 11.0pt.
    const double size = std::trunc(style.size * 2.0 + 0.1) / 2.0;
    // The top byte of the colour is not written. Twenty twips make a point, so a spacing of -6
    // becomes -0.30pt.
    textStyles += " fo:font-size=\"" + Fixed(size, 1) + "pt\" fo:color=\"#" +
                  Hex2(style.colour >> 16) + Hex2(style.colour >> 8) + Hex2(style.colour) +
                  "\" style:text-scale=\"" + Int(style.scale) + "%\" fo:letter-spacing=\"" +
                  Fixed(style.spacing / 20.0, 2) + "pt\"";
    if (style.position != 0) {
        textStyles += std::string(" style:text-position=\"") +
                      (style.position > 0 ? "super" : "sub") + " 58%\"";
    }
    textStyles += "/>\n </style:style>\n";
    return name;
}

void C_OdtDocument::AddOdtParagraph(std::string_view xml) {
    body += "  <text:p text:style-name=\"P" + Int(currentPageNumber) + "_" +
            Int(paragraphStyleCount) + "\">";
    // Waiting pictures and shapes go ahead of the paragraph's own content, and clearing the buffer
    // afterwards ensures they are written once.
    body += frameText;
    body += xml;
    body += kParagraphTail;
    frameText.clear();
    // OpenDocument drops plain blanks at the start of a paragraph, so the first one has to be
    // written as an element.
    blankBefore = true;
    pageHasParagraph = true;
}

// The markup goes in as given, so the caller must have escaped it.
void C_OdtDocument::AppendOdtParagraphText(std::string_view xml) {
    TakeBackTail(body, kParagraphTail, 68);
    body += xml;
    body += kParagraphTail;
}

void C_OdtDocument::AppendOdtBlank() {
    TakeBackTail(body, kParagraphTail, 68);
    // Plain blanks in a row collapse into one in OpenDocument. After a letter the first blank is a
    // plain character and the second a text:s element.
    body += blankBefore ? "<text:s/>" : " ";
    blankBefore = true;
    body += kParagraphTail;
}

// Writes an empty, closed span that AppendOdtText then fills. The name is not checked against the
// styles written so far.
void C_OdtDocument::OpenOdtSpan(std::string_view textStyleName) {
    TakeBackTail(body, kParagraphTail, 68);
    body += "<text:span text:style-name=\"";
    body += textStyleName;
    body += "\">";
    body += kSpanTail;
}

// Throws when paragraph-level markup was added after the span. The blank flag goes along so that a
// blank opening this text is judged by what came before it.
void C_OdtDocument::AppendOdtText(std::u16string_view text) {
    TakeBackTail(body, kSpanTail, 69);
    AppendOdtXmlText(body, text, blankBefore);
    body += kSpanTail;
}

void C_OdtDocument::AppendOdtLineBreak() {
    if (body.ends_with(std::string(kLineBreak) + std::string(kParagraphTail))) {
        return;
    }
    TakeBackTail(body, kParagraphTail, 68);
    body += kLineBreak;
    body += kParagraphTail;
    blankBefore = true;
}

void C_OdtDocument::AppendOdtTab() {
    TakeBackTail(body, kParagraphTail, 68);
    // Only a plain blank directly in the paragraph goes; one inside the preceding span, or one
    // written as text:s, stays.
    if (body.ends_with(' ')) {
        body.pop_back();
    }
    body += "<text:tab/>";
    body += kParagraphTail;
    blankBefore = true;
}

bool C_OdtDocument::DropOdtFinalLineBreak() {
    return ReplaceTail(body, std::string(kLineBreak) + std::string(kParagraphTail), kParagraphTail);
}

// Tries both forms AppendOdtBlank writes and removes at most one blank. A blank at the end of a
// span's text is not found, since the span's end tag follows it.
bool C_OdtDocument::DropOdtFinalBlank() {
    return ReplaceTail(body, std::string(" ") + std::string(kParagraphTail), kParagraphTail) ||
           ReplaceTail(body, std::string("<text:s/>") + std::string(kParagraphTail),
                       kParagraphTail);
}

bool C_OdtDocument::DropOdtFinalHyphen() {
    return ReplaceTail(body, std::string("-") + std::string(kSpanTail), kSpanTail);
}

void C_OdtDocument::OpenOdtTextFrame(const S_OdtFrameBox& box, std::string_view innerProperties) {
    // The inner paragraph of an open frame also ends in the paragraph tail, so without this the
    // new frame would land in the old one's text box.
    CloseOdtTextFrame();
    ++frameCount;
    // An earlier page's last paragraph ends in the same tail, so the flag is needed too; without
    // it the frame could be anchored on the page before.
    if (pageHasParagraph && body.ends_with(kParagraphTail)) {
        body.resize(body.size() - kParagraphTail.size());
    } else {
        AddOdtParagraphStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"10.00pt\"");
        body += "  <text:p text:style-name=\"P" + Int(currentPageNumber) + "_" +
                Int(paragraphStyleCount) + "\">";
        body += frameText;
        frameText.clear();
        pageHasParagraph = true;
    }
    body += "   <draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" + Int(frameCount) +
            "\" text:anchor-type=\"paragraph\" svg:x=\"" + OdtPt(box.xPt) + "\" svg:y=\"" +
            OdtPt(box.yPt) + "\" svg:width=\"" + OdtPt(box.widthPt) + "\" draw:z-index=\"" +
            Int(box.zIndex) + "\">\n";
    body += "    <draw:text-box fo:min-height=\"" + OdtPt(box.minHeightPt) + "\">\n";
    // The text box and the paragraph around it stay open until CloseOdtTextFrame. The inner
    // paragraph added below is the one that text operations then extend.
    frameOpen = true;
    AddOdtParagraphStyle(innerProperties);
    AddOdtParagraph("");
}

void C_OdtDocument::CloseOdtTextFrame() {
    if (!frameOpen) {
        return;
    }
    // Cutting the tail and writing it straight back is a check that the inner paragraph is
    // finished before the frame's end tags follow.
    TakeBackTail(body, kParagraphTail, 68);
    body += kParagraphTail;
    body += kFrameEnd;
    frameOpen = false;
    blankBefore = true;
}

void C_OdtDocument::OpenOdtSection(std::int32_t columnCount, std::string_view columnsXml) {
    CloseOdtSection();
    ++sectionCount;
    const std::string n = Int(sectionCount);
    // Section styles are kept apart, because one placed at the end of autoStyles would hide the
    // tail that changes to the last paragraph style look for.
    autoStylesEnd += "  <style:style style:name=\"Sect" + n + "\" style:family=\"section\">\n";
    autoStylesEnd += "   <style:section-properties text:dont-balance-text-columns=\"true\""
                     " style:editable=\"false\">\n";
    autoStylesEnd += "    <style:columns fo:column-count=\"" + Int(columnCount) + "\">\n";
    autoStylesEnd += columnsXml;
    autoStylesEnd += "    </style:columns>\n   </style:section-properties>\n  </style:style>\n";
    body += "<text:section text:style-name=\"Sect" + n + "\" text:name=\"Section" + n + "\">\n";
    sectionOpen = true;
}

void C_OdtDocument::CloseOdtSection() {
    // A frame opened within the section has to end before it, or the end tags would cross.
    CloseOdtTextFrame();
    if (!sectionOpen) {
        return;
    }
    body += kSectionEnd;
    sectionOpen = false;
}

bool C_OdtDocument::RewriteRememberedProperties(std::string_view properties) {
    if (lastParagraphPropertiesEnd < 0) {
        return false;
    }
    const std::size_t at = static_cast<std::size_t>(lastParagraphPropertiesEnd) + kPropertiesLead;
    // The length test has to precede compare, which throws when its start lies past the end. The
    // sixteen characters compared are the margin attribute's opening with its leading blank, so
    // only properties beginning with it can be rewritten.
    if (properties.size() > rememberedLength || at + rememberedLength > autoStyles.size() ||
        autoStyles.compare(at, 16, " fo:margin-top=\"") != 0) {
        return false;
    }
    std::string replacement(properties);
    // Padding to the old length leaves the text behind it unmoved, and extra blanks between
    // attributes mean nothing in XML. With 61 characters remembered and 49 given, 12 blanks are
    // added.
    replacement.resize(rememberedLength, ' ');
    autoStyles.replace(at, rememberedLength, replacement);
    return true;
}

void C_OdtDocument::AddOdtPictureFrame(std::string_view href, const S_OdtPictureBox& box) {
    ++pictureCount;
    frameText += "   <draw:frame draw:style-name=\"gr1\" draw:name=\"graphics" + Int(pictureCount) +
                 "\" text:anchor-type=\"char\" svg:x=\"" + OdtPt(box.xPt) + "\" svg:y=\"" +
                 OdtPt(box.yPt) + "\" svg:width=\"" + OdtPt(box.widthPt) + "\" svg:height=\"" +
                 OdtPt(box.heightPt) + "\" draw:z-index=\"0\">";
    frameText += "<draw:image xlink:href=\"";
    // The name is widened byte by byte, so it has to be ASCII.
    AppendXmlAttributeText(frameText, std::u16string(href.begin(), href.end()));
    frameText += "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>";
    frameText += "</draw:frame>\n";
}

void C_OdtDocument::AddOdtTurnedText(const S_OdtTurnedText& shape,
                                     std::string_view textStyleName,
                                     std::u16string_view text) {
    constexpr double kPi = 3.14159265358979323846;
    // The shape turns about its top-left corner; its first line's baseline lies 0.8 of the
    // line below its top, so the corner goes that far off the baseline's start, at right
    // angles to it.
    const double radians = shape.angleDeg * kPi / 180.0;
    const double height = shape.sizePt * 1.2;
    const double below = height * 0.8;
    // For size 10 the height is 12 and the offset 9.6. At 0 degrees the corner lies 9.6 above the
    // baseline's start; at 90 degrees it lies 9.6 to its left.
    const double x = shape.xPt - below * std::sin(radians);
    const double y = shape.yPt - below * std::cos(radians);
    ++turnedCount;
    std::string xml = "<draw:custom-shape draw:style-name=\"gt1\" draw:name=\"Turned" +
                      Int(turnedCount) + "\" text:anchor-type=\"paragraph\" svg:width=\"" +
                      OdtPt(shape.lengthPt) + "\" svg:height=\"" + OdtPt(height) +
                      "\" draw:transform=\"rotate (" + Fixed(radians, 6) + ") translate (" +
                      OdtPt(x) + " " + OdtPt(y) + ")\" draw:z-index=\"0\">";
    xml += "<text:p><text:span text:style-name=\"";
    xml += textStyleName;
    xml += "\">";
    // The shape holds its own paragraph, so it starts with its own blank state and leaves
    // blankBefore unchanged.
    bool blank = true;
    AppendOdtXmlText(xml, text, blank);
    xml += "</text:span></text:p><draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\""
           " draw:type=\"rectangle\"/></draw:custom-shape>";
    // In an open frame the body ends in the inner paragraph, and the shape would land in the text
    // box, so it waits instead. It also waits behind markup already in the buffer.
    if (pageHasParagraph && frameText.empty() && !frameOpen && body.ends_with(kParagraphTail)) {
        body.resize(body.size() - kParagraphTail.size());
        body += xml;
        body += kParagraphTail;
        return;
    }
    frameText += xml;
}

void C_OdtDocument::EndOdtPage() {
    CloseOdtSection();
    // Markup still waiting needs the extra paragraph as well; otherwise it would move to the next
    // page. Section and frame are closed by now, so that paragraph lands outside both.
    if (pageHasParagraph && frameText.empty()) {
        return;
    }
    if (paragraphStyleCount == 0) {
        AddOdtParagraphStyle("");
    }
    AddOdtParagraph("");
}

std::string C_OdtDocument::FontFaceDecls() const {
    std::string decls = "<office:font-face-decls>\n";
    decls += kFixedFaces;
    // The set holds a name once and in sorted order, so the output does not depend on the order in
    // which fonts were met. The skipped names already stand in the fixed list.
    for (const std::u16string& face : declaredFaces) {
        if (face == u"Times New Roman" || face == u"Arial" || face == u"Tahoma") {
            continue;
        }
        decls += " <style:font-face style:name=\"" + XmlAttributeText(face) +
                 "\" svg:font-family=\"" + OdtFontFamilyValue(face) + "\"/>\n";
    }
    decls += "</office:font-face-decls>\n";
    return decls;
}

// The head has to leave the automatic-styles element open, as its end tag follows the page layouts
// here.
std::string C_OdtDocument::StylesXml() const {
    std::string xml(OdtStylesXmlHead());
    xml += pageLayouts;
    xml += "</office:automatic-styles>\n";
    xml += masterPages;
    xml += "</office:master-styles>\n</office:document-styles>\n";
    return xml;
}

// Changes nothing, so it can be called while the document is still growing; a frame or section
// open at that moment is then left without its end tags.
std::string C_OdtDocument::ContentXml() const {
    std::string xml(OdtContentXmlHead());
    xml += FontFaceDecls();
    xml += autoStyles;
    xml += textStyles;
    xml += autoStylesEnd;
    xml += "</office:automatic-styles>\n";
    xml += body;
    xml += "</office:text>\n</office:body>\n</office:document-content>\n";
    return xml;
}

std::string C_OdtDocument::FinishOdtPackage(const std::filesystem::path& target) const {
    Platform::Zip::OdfPackageWriter package(target, kOdtMimeType);
    return FinishOdtPackage(package);
}

std::string C_OdtDocument::FinishOdtPackage(Platform::Zip::OdfPackageWriter& package) const {
    // Starts from the writer's present status, so an earlier failure stops the run here. Each step
    // depends on the one before, which keeps the first failure's message and leaves Finish
    // uncalled after it.
    Platform::Zip::ZipResult status = package.Status();
    if (status) {
        status = package.AddXml("content.xml", ContentXml());
    }
    if (status) {
        status = package.AddXml("styles.xml", StylesXml());
    }
    if (status) {
        status = package.AddXml("meta.xml", OdtMetaXml());
    }
    if (status) {
        status = package.Finish();
    }
    return status.message;
}

} // namespace Vantrel::QST
