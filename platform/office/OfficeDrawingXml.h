#pragma once

#include "platform/office/OfficeDrawingModel.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::Office {

// Which OpenDocument package the pages become.
enum class OfficeDrawingKind {
    Presentation, // ODP: one page layout of the slide size for every slide
    Drawing,      // ODG: each page its own page layout and master page
};

// A picture of the pages, to go into the package under `name`.
struct S_OfficePicturePart {
    std::string name;
    std::string_view bytes; // borrowed from the model
    std::string mediaType;
};

// The XML parts of an OpenDocument presentation or drawing made of model pages: content.xml
// (automatic styles shared by equal formats, one draw:page per page, a frame per shape in
// drawing order, paragraphs with their runs as spans, each closed after its run; tabs, line
// breaks and repeated blanks as their elements) and styles.xml (page layouts, layers, master
// pages; a drawing of pages of several sizes also a last master page of their bounding size,
// which no page names). Every style and master page a part names is defined in the parts. Lengths
// are written in points, never negative. Pure apart from the borrowed model; one thread; throws
// only std::bad_alloc.
class C_OfficeDrawingXml {
  public:
    // `pages` are borrowed; for a presentation `slideWidthPt` and `slideHeightPt` (and
    // `portrait`) give the one page layout.
    C_OfficeDrawingXml(OfficeDrawingKind kind,
                       std::span<const C_OfficePage* const> pages,
                       double slideWidthPt = 0.0,
                       double slideHeightPt = 0.0,
                       bool portrait = false);

    [[nodiscard]] const std::string& Content() const { return content; }
    [[nodiscard]] const std::string& Styles() const { return styles; }
    [[nodiscard]] const std::vector<S_OfficePicturePart>& Pictures() const { return pictures; }
    [[nodiscard]] std::string_view MimeType() const;

  private:
    void WritePage(const C_OfficePage& page, std::size_t number, std::string& body);
    void WriteTextBox(const S_OfficeTextBox& box, std::string& body);
    void WritePicture(const S_OfficePicture& picture, std::string& body);
    void WriteParagraph(const S_OfficeParagraph& paragraph, std::string& body);
    [[nodiscard]] std::string
    StyleName(const std::string& family, std::string_view prefix, const std::string& properties);
    [[nodiscard]] std::string MasterPageFor(const C_OfficePage& page);
    void AddBoundingMasterPage(std::span<const C_OfficePage* const> pages);

    OfficeDrawingKind kind;
    std::string content;
    std::string styles;
    std::string automaticStyles;
    std::map<std::string, std::string> styleNames; // family and properties -> name
    std::map<std::string, std::size_t> prefixCounts;
    // Page layouts and master pages by page size (points, as written).
    std::map<std::string, std::string> masterPages;
    std::string pageLayouts;
    std::string masterPageXml;
    std::vector<S_OfficePicturePart> pictures;
};

// A length in points as ODF writes it: "12.35pt", never negative (a negative or not finite
// value is 0), held within 1e6 points.
[[nodiscard]] std::string OfficeLengthPt(double points);

// A colour 0x00BBGGRR as "#rrggbb".
[[nodiscard]] std::string OfficeColourText(std::uint32_t colourBgr);

} // namespace Vantrel::Platform::Office
