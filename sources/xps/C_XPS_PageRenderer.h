#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Matrix.h"
#include "platform/xml/XmlNode.h"
#include "sources/xps/C_XPS_Resources.h"
#include "sources/xps/S_XPS_Limits.h"
#include "sources/xps/XpsNavigation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_XPS_FontCache;
class C_XPS_Package;
class S_FixedPosSize_GlyphList;
struct S_XPS_Brush;
struct S_XPS_Font;

// Draws one FixedPage tree with the graphics layer and, when given a glyph list, records each
// character of its glyph runs in page points (y down from the top-left corner): canvases with
// their transforms, clips and opacity, paths filled and stroked with solid, gradient and image
// brushes, glyph runs drawn from their font outlines, and the page's resource dictionaries.
// Borrows the package, fonts, limits, graphics and glyph list for one page. One thread;
// throws C_XPS_Exception for damage the page cannot be drawn past (a font that does not
// open, a run or geometry past the limits).
class C_XPS_PageRenderer {
  public:
    // A decoded picture with its resolution (dots per inch; the Viewbox counts 96 per inch).
    struct S_Picture {
        Platform::Gfx::Bitmap bitmap;
        double dpiX = 96;
        double dpiY = 96;
    };
    // Gives the decoded picture of an image part, or nullopt when it cannot be decoded.
    using ImageLoader = std::function<std::optional<S_Picture>(const std::string& partName)>;

    C_XPS_PageRenderer(const C_XPS_Package& package,
                       C_XPS_FontCache& fonts,
                       const S_XPS_Limits& limits,
                       std::string pagePart,
                       Platform::Gfx::Graphics& graphics,
                       S_FixedPosSize_GlyphList* glyphs);

    // Draws the page with `pageToDevice` mapping its units (1/96 inch) to the device, whose
    // pixels are `devicePerPoint` per point.
    void Render(Platform::Xml::XmlNode fixedPage,
                const Platform::Gfx::Matrix& pageToDevice,
                double devicePerPoint);
    void SetImageLoader(ImageLoader loader) { imageLoader = std::move(loader); }
    // Records, while the page is drawn, the boxes of the elements that carry a NavigateUri
    // and of the named ones into `sink` (borrowed for the drawing; null: none are recorded).
    void SetNavigationSink(S_XPS_PageNavigation* sink) { navigation = sink; }

    // Whether a drawn level held a glyph run (the document's picture-only verdict reads it).
    [[nodiscard]] bool SawGlyphs() const { return sawGlyphs; }
    [[nodiscard]] std::int32_t PictureCount() const { return pictures; }

  private:
    void Walk(Platform::Xml::XmlNode parent, double opacity, int depth);
    void DrawElement(Platform::Xml::XmlNode element, double opacity, int depth);
    // The link and name an element opens while it and its children are drawn.
    struct S_NavigationScope {
        std::string outerUri;
        std::size_t openNames = 0;
        std::optional<std::size_t> outerLink;
        bool carriesUri = false; // the element carries a link of its own
    };
    [[nodiscard]] S_NavigationScope EnterNavigation(Platform::Xml::XmlNode element);
    void LeaveNavigation(S_NavigationScope scope);
    // Notes the device-space box of what an element drew for the link and names open.
    void NoteDrawn(const Platform::Gfx::RectF& deviceBox);
    void DrawCanvas(Platform::Xml::XmlNode canvas, double opacity, int depth);
    void DrawPath(Platform::Xml::XmlNode path, double opacity);
    void DrawGlyphs(Platform::Xml::XmlNode glyphs, double opacity);
    // Applies the element's RenderTransform and Clip to the graphics (restored by the caller).
    void EnterElement(Platform::Xml::XmlNode element, std::string_view name);
    void Fill(const Platform::Gfx::GraphicsPath& path, const S_XPS_Brush& brush, double opacity);
    void
    FillImage(const Platform::Gfx::GraphicsPath& path, const S_XPS_Brush& brush, double opacity);
    // One character of a glyph run in page points, before it is recorded.
    struct S_RunCharacter {
        char16_t code = 0;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };
    void RecordCharacters(const std::vector<S_RunCharacter>& characters,
                          S_XPS_Font& font,
                          Platform::Gfx::Argb colour,
                          std::int32_t angle);
    [[nodiscard]] std::optional<S_XPS_Brush> ElementBrush(Platform::Xml::XmlNode element,
                                                          std::string_view attribute,
                                                          std::string_view property) const;

    const C_XPS_Package& package;
    C_XPS_FontCache& fonts;
    const S_XPS_Limits& limits;
    std::string pagePart;
    Platform::Gfx::Graphics& graphics;
    S_FixedPosSize_GlyphList* glyphs;
    C_XPS_Resources resources;
    ImageLoader imageLoader;
    double devicePerPoint = 1.0;
    bool sawGlyphs = false;
    std::int32_t pictures = 0;
    bool glyphListFull = false;
    S_XPS_PageNavigation* navigation = nullptr;
    std::string currentUri;
    std::optional<std::size_t> currentLink; // the link the current URI's drawings extend
    struct S_OpenName {
        std::string name;
        bool drawn = false;
        S_XPS_Box box;
    };
    std::vector<S_OpenName> openNames;
};

} // namespace Vantrel::QST
