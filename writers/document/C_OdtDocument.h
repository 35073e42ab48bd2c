#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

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
};

// An OpenDocument text being built: the texts of styles.xml (page layouts, master pages) and
// content.xml (automatic paragraph and text styles, the body) grow as the pages are written and
// are assembled and packaged at the end. Paragraph styles "P<page>_<n>" and text styles
// "T<page>_<n>" are numbered per page; the first paragraph style of a page starts it on its
// master page "master<page>" (page layout "pm<page>"). Several operations take back the
// closing tail that the previous one wrote and write it again; an operation that finds the
// text not ending in the tail it expects throws std::runtime_error with the message of the
// broken piece ("Error in XML </style:style>", "</text:p>", "</text:span></text:p>"), which
// ends the conversion. Everything from the PDF is escaped (OdtXmlText). Owns its texts; one
// thread; throws std::runtime_error as said and std::bad_alloc.
class C_OdtDocument {
  public:
    // The heads of both parts, the frame style and the start of the body.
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

    void WriteOdtGraphicStyle();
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
    // Markup of a picture frame that the next paragraph takes in front of its text.
    void SetFrameText(std::string xml) { frameText = std::move(xml); }

    // Ends a page: a page that got no paragraph gets an empty one, so its master page (its size)
    // still starts a page.
    void EndOdtPage();

    // The assembled parts, as FinishOdtPackage writes them.
    [[nodiscard]] std::string StylesXml() const;
    [[nodiscard]] std::string ContentXml() const;

    // Writes the package (mimetype, content.xml, styles.xml, meta.xml, the manifest) to
    // `target` through a temporary file; returns the failure's message, empty on success. The
    // target is untouched on failure.
    [[nodiscard]] std::string FinishOdtPackage(const std::filesystem::path& target) const;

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
    bool blankBefore = true;
    bool pageHasParagraph = false;
};

} // namespace Vantrel::QST
