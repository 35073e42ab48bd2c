/*
 * Supplies the constant XML text from which an OpenDocument text's parts are put together. The two
 * head functions build a new string through one shared helper, while the style and metadata
 * functions return views of string literals, which stay valid for the whole run and need no
 * freeing. The pieces are fragments that rely on order: the content head comes first, then the
 * frame style, which opens the automatic styles element, then the other two graphic styles inside
 * it. No piece closes that element or a part's root, so whoever writes the part must add those end
 * tags; only the metadata text is a complete document.
 */
#include "writers/document/OdtDocumentHeads.h"

namespace Vantrel::QST {

namespace {

// Every prefix is bound to its standard name; readers resolve the parts by these names. Both
// parts declare these; each adds its own after them.
constexpr std::string_view kOfficeNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"\n"
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"\n"
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"\n"
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"\n"
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"\n"
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"\n"
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"\n"
    " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\"\n"
    " xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\"\n"
    " xmlns:math=\"http://www.w3.org/1998/Math/MathML\"\n"
    " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\"\n"
    " xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\"\n"
    " xmlns:ooo=\"http://openoffice.org/2004/office\"\n"
    " xmlns:ooow=\"http://openoffice.org/2004/writer\"\n"
    " xmlns:oooc=\"http://openoffice.org/2004/calc\"\n"
    " xmlns:dom=\"http://www.w3.org/2001/xml-events\"\n";

// Appended to the shared list inside one start tag, so a prefix must not appear in both: a
// repeated attribute makes the XML malformed. Each entry starts with a space and ends with a
// newline, which keeps neighbouring attributes apart.
constexpr std::string_view kStylesNamespaces =
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\"\n"
    " xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\"\n"
    " xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\"\n";

// Bound on the content root only; markup using these prefixes would have no binding if it were
// moved to the styles part.
constexpr std::string_view kContentNamespaces =
    " xmlns:xforms=\"http://www.w3.org/2002/xforms\"\n"
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"\n"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n";

// "Frame" is the parent that "fr1" and "gr1" name in the content part, so renaming it here means
// changing both of them too. The last line leaves the automatic styles element open for entries to
// follow.
constexpr std::string_view kCommonStyles =
    "<office:styles>\n"
    " <style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>\n"
    " <style:style style:name=\"Frame\" style:family=\"graphic\"/>\n"
    "</office:styles>\n"
    "<office:automatic-styles>\n";

// The XML declaration and the opening tag of the part's root `element` with its namespaces.
std::string PartHead(std::string_view element, std::string_view ownNamespaces) {
    // The declaration has to be the very first characters of the part, since XML allows not even a
    // space before it. The trailing "<" joins directly to the element name:
    // "office:document-styles" gives "<office:document-styles".
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    head += element;
    head += "\n";
    head += kOfficeNamespaces;
    head += ownNamespaces;
    head += " office:version=\"1.2\">\n";
    return head;
}

// Holds the start tag of the automatic styles element as well as "fr1", so it may be written only
// once per part and ahead of the other styles. The white background does not show, because its
// transparency is 100%.
constexpr std::string_view kFrameStyle =
    "<office:automatic-styles>\n"
    " <style:style style:name=\"fr1\" style:family=\"graphic\" style:parent-style-name=\"Frame\">\n"
    "  <style:graphic-properties style:wrap=\"run-through\""
    " style:number-wrapped-paragraphs=\"no-limit\" style:vertical-pos=\"from-top\""
    " style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\""
    " style:horizontal-rel=\"page\" fo:background-color=\"#ffffff\""
    " style:background-transparency=\"100%\" fo:border=\"none\" style:writing-mode=\"lr-tb\""
    " draw:wrap-influence-on-position=\"once-successive\">\n"
    "   <style:background-image/>\n"
    "  </style:graphic-properties>\n"
    " </style:style>\n";

// The "background" run-through is what puts pictures behind the text. The colour values are
// neutral and the clip rectangle is zero on all four sides, so a picture appears unaltered and
// uncropped.
constexpr std::string_view kGraphicStyle =
    " <style:style style:name=\"gr1\" style:family=\"graphic\" style:parent-style-name=\"Frame\">\n"
    "  <style:graphic-properties style:run-through=\"background\" style:wrap=\"run-through\""
    " style:number-wrapped-paragraphs=\"no-limit\" style:vertical-pos=\"from-top\""
    " style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\""
    " style:horizontal-rel=\"page\""
    " fo:background-color=\"transparent\" style:background-transparency=\"100%\""
    " draw:color-mode=\"standard\" draw:luminance=\"0%\" draw:contrast=\"0%\""
    " draw:gamma=\"100%\" draw:red=\"0%\" draw:green=\"0%\" draw:blue=\"0%\""
    " fo:clip=\"rect(0pt, 0pt, 0pt, 0pt)\" draw:image-opacity=\"100%\""
    " draw:color-inversion=\"false\" style:mirror=\"none\">\n"
    "   <style:background-image/>\n"
    "  </style:graphic-properties>\n"
    " </style:style>\n";

// Unlike the other two, this style names no parent, so it spells out its own stroke, fill and
// padding. Both auto-grow settings are off, so the shape keeps the size it is given.
constexpr std::string_view kTurnedTextStyle =
    " <style:style style:name=\"gt1\" style:family=\"graphic\">\n"
    "  <style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\""
    " draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\""
    " draw:auto-grow-height=\"false\" draw:auto-grow-width=\"false\" fo:padding-top=\"0pt\""
    " fo:padding-bottom=\"0pt\" fo:padding-left=\"0pt\" fo:padding-right=\"0pt\""
    " fo:wrap-option=\"no-wrap\" style:wrap=\"run-through\" style:run-through=\"foreground\""
    " style:vertical-pos=\"from-top\" style:vertical-rel=\"page\""
    " style:horizontal-pos=\"from-left\" style:horizontal-rel=\"page\"/>\n"
    " </style:style>\n";

// Declares just the two prefixes it uses and closes its own root, so it bypasses the head helper.
constexpr std::string_view kMeta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">\n"
    " <office:meta><meta:generator>Quillstone</meta:generator></office:meta>\n"
    "</office:document-meta>\n";

} // namespace

std::string OdtStylesXmlHead() {
    // The view is converted explicitly because std::string's operator+ has not traditionally
    // accepted a string_view.
    return PartHead("office:document-styles", kStylesNamespaces) + std::string(kCommonStyles);
}
std::string OdtContentXmlHead() {
    return PartHead("office:document-content", kContentNamespaces) + "<office:scripts/>\n";
}
std::string_view OdtFrameStyle() {
    return kFrameStyle;
}
std::string_view OdtGraphicStyle() {
    return kGraphicStyle;
}
std::string_view OdtTurnedTextStyle() {
    return kTurnedTextStyle;
}
std::string_view OdtMetaXml() {
    return kMeta;
}

} // namespace Vantrel::QST
