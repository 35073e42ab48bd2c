#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace Vantrel::Platform::Zip {
class OdfPackageWriter;
}

namespace Vantrel::QST {

// The run style a text style is made from: both face names of the font entry, the size in
// points, the horizontal scale in percent, the letter spacing in twips and the colour
// (0xAARRGGBB).
struct S_OdtRunStyle {
    std::u16string fontName;
    std::u16string fontName2;
    double size = 10.0;
    std::int32_t scale = 100;
    double spacing = 0.0;
    std::uint32_t colour = 0xFF000000U;
    // 1 raised (superscript), -1 lowered (subscript), 0 on the line.
    std::int32_t position = 0;
};

// A text frame placed on the page: its left and top edges from the page's top-left corner, its
// width and the least height of its text box, points; its stacking order.
struct S_OdtFrameBox {
    double xPt = 0.0;
    double yPt = 0.0;
    double widthPt = 0.0;
    double minHeightPt = 0.0;
    std::int32_t zIndex = 0;
};

// A picture placed on the page behind the text, points from the page's top-left corner.
struct S_OdtPictureBox {
    double xPt = 0.0;
    double yPt = 0.0;
    double widthPt = 0.0;
    double heightPt = 0.0;
};

// The media type of an OpenDocument text package.
inline constexpr std::string_view kOdtMimeType = "application/vnd.oasis.opendocument.text";

// Text turned on the page: its baseline starts at (xPt, yPt) from the page's top-left corner and
// runs `lengthPt` at `angleDeg` counter-clockwise; `sizePt` is its type size.
struct S_OdtTurnedText {
    double xPt = 0.0;
    double yPt = 0.0;
    double lengthPt = 0.0;
    double sizePt = 10.0;
    double angleDeg = 0.0;
};

// A length in points as the XML parts write it: `decimals` places and "pt" ("12.50pt"), never
// through the locale; a value that is not finite reads 0.
[[nodiscard]] std::string OdtPt(double points, int decimals = 2);

// An OpenDocument text being built: the texts of styles.xml (page layouts, master pages) and
// content.xml (automatic paragraph and text styles, the body) grow as the pages are written and
// are assembled and packaged at the end. Paragraph styles "P<page>_<n>" and text styles
// "T<page>_<n>" are numbered per page; the first paragraph style of a page starts it on its
// master page "master<page>" (page layout "pm<page>"). Several operations take back the
// closing tail that the previous one wrote and write it again; an operation that finds the
// text not ending in the tail it expects throws std::runtime_error with the message of the
// broken piece ("Error in XML </style:style>", "</text:p>", "</text:span></text:p>"), which
// ends the conversion. Text frames and column sections are opened and closed here, so each is
// closed exactly once (a page's end closes what is still open). Everything from the PDF is
// escaped (OdtXmlText). Owns its texts; one thread; throws std::runtime_error as said and
// std::bad_alloc.
class C_OdtDocument {
  public:
    // The heads of both parts, the frame and picture styles and the start of the body.
    C_OdtDocument();

    // Starts page n: its style counters restart.
    void StartPage(std::int32_t pageNumber);
    [[nodiscard]] std::int32_t CurrentPage() const { return currentPageNumber; }

    // Page layout "pm<n>" and master page "master<n>" for a page of that size (points) with the
    // margins left, right, top, bottom (points, taken in whole points).
    void WriteOdtPageLayout(std::int32_t pageNumber,
                            double widthPt,
                            double heightPt,
                            const std::array<double, 4>& margins);

    // The next paragraph style with the given properties (attributes of
    // style:paragraph-properties, ASCII; may be empty).
    void AddOdtParagraphStyle(std::string_view properties);
    // Attributes added to the last paragraph style, which must not have tab stops yet.
    void AppendOdtParagraphProperties(std::string_view properties, bool rememberEnd);
    // A tab stop at `positionPt` in the last paragraph style, with a dotted leader when asked.
    void AddOdtTabStop(bool dotted, double positionPt);
    // The next text style, from the run style; returns its name.
    std::string WriteOdtTextStyle(const S_OdtRunStyle& style);
    [[nodiscard]] std::int32_t ParagraphStyleCount() const { return paragraphStyleCount; }

    // A paragraph in the last paragraph style, holding the frame text kept for it and `xml`.
    void AddOdtParagraph(std::string_view xml);
    // Markup inserted at the end of the last paragraph.
    void AppendOdtParagraphText(std::string_view xml);
    // One blank at the end of the last paragraph.
    void AppendOdtBlank();
    // Opens a span in that text style at the end of the last paragraph; text goes into it.
    void OpenOdtSpan(std::string_view textStyleName);
    // Text from the PDF, escaped, at the end of the open span.
    void AppendOdtText(std::u16string_view text);
    [[nodiscard]] bool BodyEndsWith(std::string_view tail) const { return body.ends_with(tail); }
    // A line break at the end of the last paragraph, unless it ends with one already.
    void AppendOdtLineBreak();
    // A tab at the end of the last paragraph; a blank just before it goes.
    void AppendOdtTab();
    // Takes back a line break, or a blank, that ends the last paragraph (false: none).
    bool DropOdtFinalLineBreak();
    bool DropOdtFinalBlank();
    // Takes back a hyphen that ends the last span (false: none), to join a word broken at the
    // end of a line.
    bool DropOdtFinalHyphen();

    // Opens a text frame at `box`: in the page's last paragraph when the body ends with one,
    // else in a new paragraph; its text box holds a paragraph in a new style of
    // `innerProperties`, where the text goes. An open frame is closed first. Names it
    // "Frame<n>", n counting the document's frames.
    void OpenOdtTextFrame(const S_OdtFrameBox& box, std::string_view innerProperties);
    // Closes the open text frame and its paragraph (nothing when none is open).
    void CloseOdtTextFrame();
    [[nodiscard]] bool TextFrameOpen() const { return frameOpen; }
    [[nodiscard]] std::int32_t TextFrameCount() const { return frameCount; }

    // Opens a column section "Section<n>" with its style "Sect<n>" holding `columnsXml` (the
    // style:column elements); an open one is closed first.
    void OpenOdtSection(std::int32_t columnCount, std::string_view columnsXml);
    void CloseOdtSection();
    [[nodiscard]] bool SectionOpen() const { return sectionOpen; }

    // Writes `properties` over the properties remembered by the last AppendOdtParagraphProperties
    // with rememberEnd (the blanks reserved after them included); false, changing nothing, when
    // none is remembered or they do not fit.
    bool RewriteRememberedProperties(std::string_view properties);
    void ForgetRememberedProperties() { lastParagraphPropertiesEnd = -1; }

    // A picture frame for the package entry `href` at `box`, behind the text; the next
    // paragraph takes it.
    void AddOdtPictureFrame(std::string_view href, const S_OdtPictureBox& box);
    // A drawing shape holding `text` (escaped here) in the text style `textStyleName`, turned
    // as `shape` says, in the page's last paragraph (or the next one when the page has none).
    void AddOdtTurnedText(const S_OdtTurnedText& shape,
                          std::string_view textStyleName,
                          std::u16string_view text);

    // Ends a page: the open frame and section are closed, and a page that got no paragraph gets
    // an empty one, so its master page (its size) still starts a page.
    void EndOdtPage();

    // The assembled parts, as FinishOdtPackage writes them.
    [[nodiscard]] std::string StylesXml() const;
    [[nodiscard]] std::string ContentXml() const;

    // Writes the package (mimetype, content.xml, styles.xml, meta.xml, the manifest) to
    // `target` through a temporary file; returns the failure's message, empty on success. The
    // target is untouched on failure.
    [[nodiscard]] std::string FinishOdtPackage(const std::filesystem::path& target) const;
    // The same into a package the run has added its pictures to; the package's failure message,
    // empty on success.
    [[nodiscard]] std::string FinishOdtPackage(Platform::Zip::OdfPackageWriter& package) const;

  private:
    [[nodiscard]] std::string FontFaceDecls() const;
    void TakeBackTail(std::string& text, std::string_view tail, std::uint32_t message);

    std::string pageLayouts;
    std::string masterPages;
    std::string autoStyles;
    std::string textStyles;
    std::string autoStylesEnd;
    std::string body;
    std::string frameText;
    std::set<std::u16string> declaredFaces;
    std::int32_t currentPageNumber = 0;
    std::int32_t paragraphStyleCount = 0;
    std::int32_t textStyleCount = 0;
    std::int64_t lastParagraphPropertiesEnd = -1;
    std::size_t rememberedLength = 0;
    std::int32_t frameCount = 0;
    std::int32_t pictureCount = 0;
    std::int32_t turnedCount = 0;
    std::int32_t sectionCount = 0;
    bool blankBefore = true;
    bool pageHasParagraph = false;
    bool frameOpen = false;
    bool sectionOpen = false;
    bool graphicStyleWritten = false;
};

} // namespace Vantrel::QST
